#pragma once
// The backend child process: its pipes, a bounded line reader and bounded waits, all awaited on the
// event loop. No call here blocks.

#include "line_codec.hpp"
#include "timings.hpp"
#include "wakeup.hpp"

#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace veltrano {

class BackendProcess {
public:
    struct ReadResult {
        enum class Kind { line, overflow, end, timeout, io_error };
        Kind kind;
        QByteArray line;
    };

    explicit BackendProcess(std::size_t max_line_bytes = kMaxLineBytes);
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;
    // Only destroy a process that has exited: Qt would otherwise kill it and block until it ends.
    ~BackendProcess();

    // Launches `program` with its standard error discarded. False when the system refused it.
    QCoro::Task<bool> start(QString program, QStringList arguments, QString working_directory, Seconds bound);

    // Writes `bytes` and waits until they have all gone into the pipe. False on an error or time-out.
    QCoro::Task<bool> write(QByteArray bytes, Seconds bound);

    // The next line of standard output, waiting at most `bound`.
    QCoro::Task<ReadResult> read_line(Seconds bound);

    // Waits for the process to end; without a bound it waits as long as it takes.
    QCoro::Task<bool> wait_for_exit(std::optional<Seconds> bound);

    bool running() const;
    // The process ended by itself or was reaped: its exit status is known.
    bool exited() const { return exited_; }
    bool input_open() const { return !input_closed_; }
    void close_input();
    // Asks the process to end; on Windows a console program never sees the polite request, so there
    // it really ends the process.
    void terminate();
    void kill();
    qint64 pid() const;

private:
    QCoro::Task<bool> wait_until(std::function<bool()> ready, std::optional<Seconds> bound);
    void drain();
    void output_ended();

    std::unique_ptr<QProcess> process_;
#ifdef Q_OS_UNIX
    // On Unix the backend's standard input and output are our own pipes. Qt closes a child's output
    // channel at its end without telling anyone while the child still runs, and writes through its
    // channel only on a later turn of the event loop; our own ends see the end at once and write at
    // once.
    void flush_input();
    void close_input_pipe();
    int input_fd_ = -1;
    int output_fd_ = -1;
    std::unique_ptr<QSocketNotifier> input_notifier_;
    std::unique_ptr<QSocketNotifier> output_notifier_;
    QByteArray pending_input_;
    qsizetype pending_offset_ = 0;
#endif
    LineBuffer lines_;
    Wakeup changed_;
    bool started_ = false;
    bool failed_to_start_ = false;
    bool exited_ = false;
    bool input_closed_ = false;
    bool write_error_ = false;
    bool read_error_ = false;
};

}  // namespace veltrano
