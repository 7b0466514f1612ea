#include "backend_process.hpp"

#include <QDeadlineTimer>

#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltrano {

namespace {
qint64 to_ms(Seconds s) { return static_cast<qint64>(std::ceil(std::max(0.0, s.count()) * 1000.0)); }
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
#endif
    QObject::connect(p, &QProcess::bytesWritten, [this] { changed_.notify(); });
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
    if (output_fd_ >= 0) ::close(output_fd_);
#endif
}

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
        if (n < 0) read_error_ = true;
        output_notifier_.reset();
        ::close(output_fd_);
        output_fd_ = -1;
        lines_.finish();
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
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) co_return false;
    const int child_end = fds[1];
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setChildProcessModifier([child_end] { ::dup2(child_end, STDOUT_FILENO); });
    process_->start(QIODevice::ReadWrite);
    ::close(child_end);  // the child has its copy once start() returns
    output_fd_ = fds[0];
    ::fcntl(output_fd_, F_SETFL, ::fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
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
    if (process_->write(bytes) != bytes.size()) co_return false;
    const bool flushed = co_await wait_until(
        [this] { return process_->bytesToWrite() == 0 || write_error_ || exited_; }, bound);
    co_return flushed && process_->bytesToWrite() == 0 && !write_error_;
}

QCoro::Task<BackendProcess::ReadResult> BackendProcess::read_line(Seconds bound) {
    const bool ready = co_await wait_until([this] { return lines_.has_item() || read_error_; }, bound);
    if (!ready) co_return ReadResult{ReadResult::Kind::timeout, {}};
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
    process_->closeWriteChannel();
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
