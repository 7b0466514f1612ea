#pragma once
// The backend child process: its lifetime, a bounded line reader and bounded waits, all awaited on
// the event loop. No call here blocks.
//
// How the bytes travel is the one seam, with one implementation per platform, each in its own file:
// `UnixPipeProcess` and `WindowsPipeProcess` move them through pipes of our own. What does not depend
// on the platform is here: the queue of bytes on their way in, the cap on what one turn reads, the
// end of the output once the process has ended. Both fill the same line buffer and report the same
// events, so the bridge above cannot tell them apart. (Qt's own process channels are not used: they
// close the output at its end without a word while the backend runs, and on Windows they read ahead
// without any bound.)

#include "line_codec.hpp"
#include "timings.hpp"
#include "wakeup.hpp"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrano {

// What is read from the backend's output at once.
inline constexpr std::size_t kReadBlockBytes = 64 * 1024;
// The most one turn of the event loop reads: a flooding backend must not starve the rest of it.
inline constexpr int kReadBlocksPerTurn = 16;

class BackendProcess {
public:
    struct ReadResult {
        enum class Kind { line, overflow, end, timeout, io_error };
        Kind kind;
        QByteArray line;
    };

    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;
    // Only destroy a process that has exited: Qt would otherwise kill it and block until it ends.
    virtual ~BackendProcess();

    // Launches `program` with its standard error discarded. False when the system refused it.
    QCoro::Task<bool> start(QString program, QStringList arguments, QString working_directory, Seconds bound);

    // Writes `bytes` and waits until they have all gone into the pipe. False on an error or time-out.
    QCoro::Task<bool> write(QByteArray bytes, Seconds bound);

    // The next line of standard output, waiting at most `bound`.
    QCoro::Task<ReadResult> read_line(Seconds bound);

    // Waits for the process to end; without a bound it waits as long as it takes.
    QCoro::Task<bool> wait_for_exit(std::optional<Seconds> bound);

    // Learns of an exit that has already happened, which Qt may not have reported yet: when the
    // system holds the exit status, or the output has ended (the exit follows at once), Qt's report
    // is awaited for at most `bound`. A backend that only closed its output still runs afterwards.
    QCoro::Task<> notice_exit(Seconds bound);

    // Output that nobody asked for: reads what is there now, without waiting, and drops it. True
    // when there was any (a line, part of one, an over-long one); the bare end of the output is none.
    bool drop_unasked_output();

    bool running() const;
    // The process ended by itself or was reaped: its exit status is known.
    bool exited() const { return exited_; }
    bool input_open() const { return !input_closed_; }
    void close_input();
    // Asks the process to end. Where a console program cannot be asked (Windows), this ends it.
    virtual void terminate();
    void kill();
    qint64 pid() const;

protected:
    explicit BackendProcess(std::size_t max_line_bytes);

    // The seam, called on the event loop only.
    // Before launch: connect the channels. False when that failed (nothing is launched then).
    virtual bool prepare_channels(QProcess& process) = 0;
    // Right after QProcess::start() returned, whether or not the launch worked.
    virtual void channels_launched() = 0;
    // Hands the `unsent()` bytes to the system, as many as it takes now, and reports each part it
    // took through `sent`; when the input can take more later, the implementation goes on by itself.
    virtual void flush_input() = 0;
    virtual void close_input_channel() = 0;
    // Reads one block of output without waiting for anything that is still to come. True when a
    // block came in and another may follow; false when nothing is there now, or when the output
    // ended or failed (which it reports).
    virtual bool read_block() = 0;
    // Reads no more output: a grandchild may still hold the pipe once the backend has ended.
    virtual void close_output_channel() = 0;
    // The system already holds the exit status (asked without waiting and without collecting it).
    virtual bool exit_status_ready() = 0;

    // What implementations report and use.
    void received(std::string_view bytes) { lines_.append(bytes); }
    void output_ended();
    // The backend takes no more input: what is still queued is dropped.
    void input_failed();
    void read_failed();
    // The waiting coroutines resume on a later turn: whoever owns this object acts on it only once
    // the caller, a notifier's slot say, has returned.
    void changed() { changed_.notify(); }
    // Takes in what the backend has written so far, at most kReadBlocksPerTurn blocks, and notices
    // the end of its output.
    void take_available();
    // The bytes written and not yet taken by the system, oldest first; `sent` drops the first
    // `count` of them once the system has taken them.
    std::string_view unsent() const { return outgoing_.unsent(); }
    void sent(std::size_t count) { outgoing_.sent(count); }
    QProcess& process() { return *process_; }
    const QProcess& process() const { return *process_; }

private:
    // The queue of bytes on their way to the backend's input. They may carry the password: every
    // buffer that held them is wiped before it is let go, growing included.
    class Outgoing {
    public:
        Outgoing() = default;
        Outgoing(const Outgoing&) = delete;
        Outgoing& operator=(const Outgoing&) = delete;
        ~Outgoing() { clear(); }

        void append(std::string_view bytes);
        std::string_view unsent() const { return {bytes_.data() + taken_, bytes_.size() - taken_}; }
        bool empty() const { return taken_ == bytes_.size(); }
        void sent(std::size_t count);
        void clear();

    private:
        std::vector<char> bytes_;  // past its size the buffer holds only zeros or nothing ever written
        std::size_t taken_ = 0;    // the first bytes, which the system has taken
    };

    QCoro::Task<bool> wait_until(std::function<bool()> ready, std::optional<Seconds> bound);

    std::unique_ptr<QProcess> process_;
    LineBuffer lines_;
    Outgoing outgoing_;
    Wakeup changed_;
    bool started_ = false;
    bool failed_to_start_ = false;
    bool exited_ = false;
    bool input_closed_ = false;
    bool write_error_ = false;
    bool read_error_ = false;
};

// A new process of this platform's kind; each implementation file defines it.
std::unique_ptr<BackendProcess> make_backend_process(std::size_t max_line_bytes = kMaxLineBytes);

}  // namespace veltrano
