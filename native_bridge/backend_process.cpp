#include "backend_process.hpp"

#include <QDeadlineTimer>

#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace veltrano {

namespace {

qint64 to_ms(Seconds s) { return static_cast<qint64>(std::ceil(std::max(0.0, s.count()) * 1000.0)); }

#ifdef Q_OS_UNIX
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
#endif

}  // namespace

BackendProcess::BackendProcess(std::size_t max_line_bytes)
    : process_(std::make_unique<QProcess>()), lines_(max_line_bytes) {
    QProcess* p = process_.get();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    p->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_NO_WINDOW;
    });
#endif
    QObject::connect(p, &QProcess::started, [this] {
        started_ = true;
        changed_.notify();
    });
#ifndef Q_OS_UNIX
    QObject::connect(p, &QProcess::readyReadStandardOutput, [this] {
        drain();
        changed_.notify();
    });
    QObject::connect(p, &QProcess::readChannelFinished, [this] { output_ended(); });
    QObject::connect(p, &QProcess::bytesWritten, [this] { changed_.notify(); });
#endif
    QObject::connect(p, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        switch (error) {
        case QProcess::FailedToStart:
            failed_to_start_ = true;
            break;
        case QProcess::WriteError:
            write_error_ = true;
            input_closed_ = true;  // a broken pipe takes no more lines
            break;
        case QProcess::ReadError:
            read_error_ = true;
            break;
        default:
            break;
        }
        changed_.notify();
    });
    QObject::connect(p, &QProcess::finished, [this] {
        exited_ = true;
        output_ended();
    });
}

BackendProcess::~BackendProcess() {
    // Qt's own destructor kills a running process and then blocks until it ends. A process still
    // running here is killed and left to delete itself once it has been reaped.
    if (process_ && process_->state() != QProcess::NotRunning) {
        QProcess* orphan = process_.release();
        orphan->disconnect();
        QObject::connect(orphan, &QProcess::finished, orphan, &QObject::deleteLater);
        orphan->kill();
    }
#ifdef Q_OS_UNIX
    close_input_pipe();
    output_notifier_.reset();
    if (output_fd_ >= 0) ::close(output_fd_);
#endif
}

QCoro::Task<bool> BackendProcess::wait_until(std::function<bool()> ready, std::optional<Seconds> bound) {
    QDeadlineTimer deadline = bound ? QDeadlineTimer(to_ms(*bound)) : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!ready()) {
        if (deadline.hasExpired()) co_return false;
        std::optional<Seconds> left;
        if (!deadline.isForever()) left = Seconds(static_cast<double>(deadline.remainingTime()) / 1000.0);
        co_await changed_.wait(left);
    }
    co_return true;
}

QCoro::Task<bool> BackendProcess::start(QString program, QStringList arguments, QString working_directory,
                                        Seconds bound) {
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setWorkingDirectory(working_directory);
#ifdef Q_OS_UNIX
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) co_return false;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        co_return false;
    }
    const int child_input = input[0];
    const int child_output = output[1];
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setChildProcessModifier([child_input, child_output] {
        ::dup2(child_input, STDIN_FILENO);
        ::dup2(child_output, STDOUT_FILENO);
    });
    process_->start(QIODevice::ReadWrite);
    // The child holds its own copies once start() has returned.
    ::close(child_input);
    ::close(child_output);
    input_fd_ = input[1];
    output_fd_ = output[0];
    set_nonblocking(input_fd_);
    set_nonblocking(output_fd_);
    input_notifier_ = std::make_unique<QSocketNotifier>(input_fd_, QSocketNotifier::Write);
    input_notifier_->setEnabled(false);
    QObject::connect(input_notifier_.get(), &QSocketNotifier::activated, [this] {
        flush_input();
        changed_.notify();
    });
    output_notifier_ = std::make_unique<QSocketNotifier>(output_fd_, QSocketNotifier::Read);
    QObject::connect(output_notifier_.get(), &QSocketNotifier::activated, [this] {
        drain();
        changed_.notify();
    });
#else
    process_->start(QIODevice::ReadWrite);
#endif
    const bool settled = co_await wait_until([this] { return started_ || failed_to_start_ || exited_; }, bound);
    if (!settled) {
        // Neither started nor refused in time: make sure nothing is left behind, then give up.
        process_->kill();
        co_await wait_until([this] { return process_->state() == QProcess::NotRunning; }, std::nullopt);
        co_return false;
    }
    co_return started_ && !failed_to_start_;
}

QCoro::Task<bool> BackendProcess::write(QByteArray bytes, Seconds bound) {
    if (input_closed_ || exited_) co_return false;
#ifdef Q_OS_UNIX
    // Appended, not replaced: bytes a timed-out write left behind still go first.
    pending_input_.append(bytes);
    flush_input();
    const bool flushed = co_await wait_until(
        [this] { return pending_offset_ == pending_input_.size() || write_error_ || exited_; }, bound);
    co_return flushed && !write_error_ && pending_offset_ == pending_input_.size();
#else
    if (process_->write(bytes) != bytes.size()) co_return false;
    const bool flushed = co_await wait_until(
        [this] { return process_->bytesToWrite() == 0 || write_error_ || exited_; }, bound);
    co_return flushed && process_->bytesToWrite() == 0 && !write_error_;
#endif
}

#ifdef Q_OS_UNIX
void BackendProcess::flush_input() {
    while (input_fd_ >= 0 && pending_offset_ < pending_input_.size()) {
        const ssize_t n = write_without_sigpipe(input_fd_, pending_input_.constData() + pending_offset_,
                                                static_cast<std::size_t>(pending_input_.size() - pending_offset_));
        if (n > 0) {
            pending_offset_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            input_notifier_->setEnabled(true);
            return;
        }
        // The backend takes no more input.
        write_error_ = true;
        input_closed_ = true;
        close_input_pipe();
        return;
    }
    if (input_notifier_) input_notifier_->setEnabled(false);
    pending_input_.clear();
    pending_offset_ = 0;
}

void BackendProcess::close_input_pipe() {
    input_notifier_.reset();
    if (input_fd_ >= 0) ::close(input_fd_);
    input_fd_ = -1;
    pending_input_.clear();
    pending_offset_ = 0;
}
#endif

void BackendProcess::drain() {
    // Reading everything each time keeps buffers small; the line buffer enforces the bound.
#ifdef Q_OS_UNIX
    if (output_fd_ < 0) return;
    char chunk[64 * 1024];
    // A cap per turn keeps a flooding backend from starving the rest of the event loop.
    for (int turn = 0; turn < 16; ++turn) {
        const ssize_t n = ::read(output_fd_, chunk, sizeof chunk);
        if (n > 0) {
            lines_.append(std::string_view(chunk, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        output_notifier_.reset();
        ::close(output_fd_);
        output_fd_ = -1;
        if (n < 0) read_error_ = true;  // not the end of the stream: the reader reports an input error
        else lines_.finish();
        return;
    }
#else
    while (process_->bytesAvailable() > 0) {
        const QByteArray chunk = process_->read(64 * 1024);
        if (chunk.isEmpty()) break;
        lines_.append(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
    }
#endif
}

void BackendProcess::output_ended() {
    drain();
#ifdef Q_OS_UNIX
    // The process is gone; a grandchild may still hold the pipe, but nothing more is read from it.
    if (exited_ && output_fd_ >= 0) {
        output_notifier_.reset();
        ::close(output_fd_);
        output_fd_ = -1;
    }
#endif
    lines_.finish();
    changed_.notify();
}

QCoro::Task<BackendProcess::ReadResult> BackendProcess::read_line(Seconds bound) {
    const bool ready = co_await wait_until([this] { return lines_.has_item() || read_error_; }, bound);
    if (!ready) co_return ReadResult{ReadResult::Kind::timeout, {}};
    if (read_error_ && !lines_.has_item()) co_return ReadResult{ReadResult::Kind::io_error, {}};
    if (auto item = lines_.take()) {
        switch (item->kind) {
        case LineBuffer::Kind::line:
            co_return ReadResult{ReadResult::Kind::line, std::move(item->bytes)};
        case LineBuffer::Kind::overflow:
            co_return ReadResult{ReadResult::Kind::overflow, {}};
        case LineBuffer::Kind::end:
            co_return ReadResult{ReadResult::Kind::end, {}};
        }
    }
    co_return ReadResult{ReadResult::Kind::io_error, {}};
}

QCoro::Task<bool> BackendProcess::wait_for_exit(std::optional<Seconds> bound) {
    co_return co_await wait_until([this] { return exited_ || process_->state() == QProcess::NotRunning; }, bound);
}

bool BackendProcess::running() const { return process_->state() != QProcess::NotRunning && !exited_; }

void BackendProcess::close_input() {
    input_closed_ = true;
#ifdef Q_OS_UNIX
    close_input_pipe();
#else
    process_->closeWriteChannel();
#endif
}

void BackendProcess::terminate() {
#ifdef Q_OS_WIN
    process_->kill();
#else
    process_->terminate();
#endif
}

void BackendProcess::kill() { process_->kill(); }

qint64 BackendProcess::pid() const { return process_->processId(); }

}  // namespace veltrano
