#pragma once
// The backend's standard input and output as pipes of our own (Windows only), read and written with
// overlapped I/O whose completions arrive on the event loop.
//
// One block of output is read at a time, so a backend that floods its output is held back by the
// pipe instead of by our memory; a backend closing its output is seen at once.

#include "backend_process.hpp"

#include <memory>

namespace veltrano {

class WindowsPipeProcess final : public BackendProcess {
public:
    explicit WindowsPipeProcess(std::size_t max_line_bytes = kMaxLineBytes);
    ~WindowsPipeProcess() override;

    // A console program without a window never sees a polite request to end (Qt's is a window
    // message), so the forced end really ends it.
    void terminate() override { kill(); }

protected:
    bool prepare_channels(QProcess& process) override;
    void channels_launched() override;
    void flush_input() override;
    void close_input_channel() override;
    bool read_block() override;
    void close_output_channel() override;
    bool exit_status_ready() override;

private:
    struct Pipes;  // the Windows handles, kept out of this header
    void start_read();
    void read_completed();
    void end_output(unsigned long error);
    void write_completed();

    std::unique_ptr<Pipes> pipes_;
};

}  // namespace veltrano
