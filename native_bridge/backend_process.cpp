#include "backend_process.hpp"

#include "wipe.hpp"

#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>

namespace veltrano {

namespace {

qint64 to_ms(Seconds s) { return static_cast<qint64>(std::ceil(std::max(0.0, s.count()) * 1000.0)); }

}  // namespace

BackendProcess::BackendProcess(std::size_t max_line_bytes)
    : process_(std::make_unique<QProcess>()), lines_(max_line_bytes) {
    QProcess* p = process_.get();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::started, [this] {
        started_ = true;
        changed();
    });
    QObject::connect(p, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        switch (error) {
        case QProcess::FailedToStart:
            failed_to_start_ = true;
            break;
        case QProcess::WriteError:
            input_failed();
            break;
        case QProcess::ReadError:
            read_failed();
            break;
        default:
            break;
        }
        changed();
    });
    QObject::connect(p, &QProcess::finished, [this] {
        exited_ = true;
        // What it wrote before it ended is taken in, then the stream ends: a grandchild may still
        // hold the pipe, but nothing more is read from it.
        take_available();
        close_output_channel();
        output_ended();
        changed();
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
    if (!prepare_channels(*process_)) co_return false;
    process_->start(QIODevice::ReadWrite);
    channels_launched();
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
    // The line may carry the password: this copy is cleared however the write ends.
    struct Cleared {
        QByteArray& bytes;
        ~Cleared() { wipe(bytes); }
    } cleared{bytes};
    if (input_closed_) co_return false;
    if (!exited_) {
        // Appended: bytes a timed-out write left behind still go first. A copy, never a share of the
        // caller's array, so each clears its own.
        outgoing_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        flush_input();
        const bool flushed = co_await wait_until([this] { return outgoing_.empty() || write_error_ || exited_; }, bound);
        if (!exited_) co_return flushed && outgoing_.empty() && !write_error_;
    }
    // A backend that has ended is not a failed write, whether or not it read the line before it
    // went (which of the two Qt reports first on Windows is a matter of timing): the read then
    // reports the end of its output.
    co_return true;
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

QCoro::Task<> BackendProcess::notice_exit(Seconds bound) {
    if (exited_) co_return;
    take_available();
    if (lines_.ended() || exit_status_ready()) co_await wait_for_exit(bound);
}

bool BackendProcess::drop_unasked_output() {
    take_available();
    return lines_.discard();
}

void BackendProcess::take_available() {
    // Reading all there is each time keeps buffers small; the line buffer enforces the bound.
    for (int block = 0; block < kReadBlocksPerTurn; ++block) {
        if (!read_block()) return;
    }
}

void BackendProcess::output_ended() {
    lines_.finish();
    changed();
}

void BackendProcess::input_failed() {
    write_error_ = true;
    input_closed_ = true;  // a broken pipe takes no more lines
    outgoing_.clear();
}

void BackendProcess::read_failed() { read_error_ = true; }

bool BackendProcess::running() const { return process_->state() != QProcess::NotRunning && !exited_; }

void BackendProcess::close_input() {
    input_closed_ = true;
    close_input_channel();
    outgoing_.clear();
}

void BackendProcess::terminate() { process_->terminate(); }

void BackendProcess::kill() { process_->kill(); }

qint64 BackendProcess::pid() const { return process_->processId(); }

void BackendProcess::Outgoing::append(std::string_view bytes) {
    if (bytes_.capacity() - bytes_.size() < bytes.size()) {
        // Growing in place would let the old buffer go with the bytes still in it: what is unsent
        // moves to a new buffer, and the old one is wiped before it goes.
        std::vector<char> grown;
        grown.reserve(bytes_.size() - taken_ + bytes.size());
        const std::string_view rest = unsent();
        grown.insert(grown.end(), rest.begin(), rest.end());
        clear();
        bytes_.swap(grown);
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void BackendProcess::Outgoing::sent(std::size_t count) {
    taken_ += std::min(count, bytes_.size() - taken_);
    // The last of them gone: the buffer is wiped and kept for the next line.
    if (taken_ == bytes_.size()) clear();
}

void BackendProcess::Outgoing::clear() {
    wipe_bytes(bytes_.data(), bytes_.size());
    bytes_.clear();
    taken_ = 0;
}

}  // namespace veltrano
