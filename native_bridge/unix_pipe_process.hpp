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
    void send(const QByteArray& bytes) override;
    bool all_sent() const override { return pending_offset_ == pending_input_.size(); }
    void close_input_channel() override { close_input_pipe(); }
    void take_available() override { drain(); }
    bool exit_status_ready() override;
    void process_finished() override;

private:
    void drain();
    void flush_input();
    void close_input_pipe();
    void close_output_pipe();

    int input_fd_ = -1;
    int output_fd_ = -1;
    int child_input_fd_ = -1;
    int child_output_fd_ = -1;
    std::unique_ptr<QSocketNotifier> input_notifier_;
    std::unique_ptr<QSocketNotifier> output_notifier_;
    QByteArray pending_input_;
    qsizetype pending_offset_ = 0;
};

}  // namespace veltrano
