#pragma once
// The backend's standard input and output as pipes of our own (Unix only).
//
// Qt closes a child's output channel at its end without telling anyone while the child still runs,
// and writes through its channel only on a later turn of the event loop; our own ends see the end
// at once and write at once.

#include "backend_process.hpp"

#include <QSocketNotifier>

#include <memory>

namespace veltrano {

class UnixPipeProcess final : public BackendProcess {
public:
    explicit UnixPipeProcess(std::size_t max_line_bytes = kMaxLineBytes) : BackendProcess(max_line_bytes) {}
    ~UnixPipeProcess() override;

protected:
    bool prepare_channels(QProcess& process) override;
    void channels_launched() override;
    void flush_input() override;
    void close_input_channel() override { close_input_pipe(); }
    bool read_block() override;
    void close_output_channel() override { close_output_pipe(); }
    bool exit_status_ready() override;

private:
    void close_input_pipe();
    void close_output_pipe();

    int input_fd_ = -1;
    int output_fd_ = -1;
    int child_input_fd_ = -1;
    int child_output_fd_ = -1;
    std::unique_ptr<QSocketNotifier> input_notifier_;
    std::unique_ptr<QSocketNotifier> output_notifier_;
};

}  // namespace veltrano
