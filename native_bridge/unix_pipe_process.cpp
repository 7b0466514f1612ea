#include "unix_pipe_process.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the client. The signal is
// held back for this one write and swallowed if the write caused it.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipe_only;
    sigset_t previous;
    sigset_t pending;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !was_pending) {
        const timespec no_wait{0, 0};
        sigtimedwait(&pipe_only, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The notifier may be the one whose signal is running: it is silenced now and goes once the event
// loop is back, so it never reaches this object again nor is freed under its own emission.
void retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    notifier->disconnect();
    notifier.release()->deleteLater();
}

}  // namespace

UnixPipeProcess::~UnixPipeProcess() {
    close_input_pipe();
    close_output_pipe();
    close_fd(child_input_fd_);
    close_fd(child_output_fd_);
}

bool UnixPipeProcess::prepare_channels(QProcess& process) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return false;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    child_input_fd_ = input[0];
    child_output_fd_ = output[1];
    input_fd_ = input[1];
    output_fd_ = output[0];
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setChildProcessModifier([child_input = child_input_fd_, child_output = child_output_fd_] {
        ::dup2(child_input, STDIN_FILENO);
        ::dup2(child_output, STDOUT_FILENO);
    });
    return true;
}

void UnixPipeProcess::channels_launched() {
    // The child holds its own copies once start() has returned.
    close_fd(child_input_fd_);
    close_fd(child_output_fd_);
    set_nonblocking(input_fd_);
    set_nonblocking(output_fd_);
    input_notifier_ = std::make_unique<QSocketNotifier>(input_fd_, QSocketNotifier::Write);
    input_notifier_->setEnabled(false);
    QObject::connect(input_notifier_.get(), &QSocketNotifier::activated, [this] {
        flush_input();
        changed();
    });
    output_notifier_ = std::make_unique<QSocketNotifier>(output_fd_, QSocketNotifier::Read);
    QObject::connect(output_notifier_.get(), &QSocketNotifier::activated, [this] {
        take_available();
        changed();
    });
}

void UnixPipeProcess::flush_input() {
    while (input_fd_ >= 0 && !unsent().empty()) {
        const std::string_view bytes = unsent();
        const ssize_t n = write_without_sigpipe(input_fd_, bytes.data(), bytes.size());
        if (n > 0) {
            sent(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            input_notifier_->setEnabled(true);
            return;
        }
        // The backend takes no more input.
        input_failed();
        close_input_pipe();
        return;
    }
    if (input_notifier_) input_notifier_->setEnabled(false);
}

void UnixPipeProcess::close_input_pipe() {
    retire(input_notifier_);
    close_fd(input_fd_);
}

void UnixPipeProcess::close_output_pipe() {
    retire(output_notifier_);
    close_fd(output_fd_);
}

bool UnixPipeProcess::read_block() {
    if (output_fd_ < 0) return false;
    char chunk[kReadBlockBytes];
    const ssize_t n = ::read(output_fd_, chunk, sizeof chunk);
    if (n > 0) {
        received(std::string_view(chunk, static_cast<std::size_t>(n)));
        return true;
    }
    if (n < 0 && errno == EINTR) return true;  // tried again, within the same cap
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    close_output_pipe();
    if (n < 0) read_failed();  // not the end of the stream: the reader reports an input error
    else output_ended();
    return false;
}

bool UnixPipeProcess::exit_status_ready() {
    const qint64 pid = process().processId();
    if (pid <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves the status for Qt to collect; __WALL, since Qt may start its children without
    // the usual exit signal.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0) return false;
    return info.si_pid == static_cast<pid_t>(pid);
}

std::unique_ptr<BackendProcess> make_backend_process(std::size_t max_line_bytes) {
    return std::make_unique<UnixPipeProcess>(max_line_bytes);
}

}  // namespace veltrano
