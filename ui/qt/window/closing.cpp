#include "ui/qt/window/closing.hpp"

#include "ui/spawn.hpp"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace veltrano::ui::qt {

QCoro::Task<> Closing::run_exit_handler(std::function<QCoro::Task<>()> handler, std::weak_ptr<Closing*> closing) {
    std::exception_ptr failure;
    try {
        co_await handler();
    } catch (...) {
        failure = std::current_exception();
    }
    // The window closes whatever became of the handler; its failure is still reported.
    if (const auto alive = closing.lock()) (*alive)->exit_done();
    if (failure) std::rethrow_exception(failure);
}

Closing::Closing(QWidget& window) : window_(window), self_(std::make_shared<Closing*>(this)) {}

void Closing::close() {
    if (exit_ == Exit::done) {
        window_.close();
        return;
    }
    request_exit(on_close_);
}

void Closing::disconnect() { request_exit(on_disconnect_ ? on_disconnect_ : on_close_); }

void Closing::request_exit(const std::function<QCoro::Task<>()>& handler) {
    if (exit_ != Exit::open) return;
    exit_ = Exit::waiting;
    if (!handler) {
        exit_done();
        return;
    }
    spawn(run_exit_handler(handler, self_));
}

void Closing::exit_done() {
    exit_ = Exit::done;
    // Queued: this may run inside the window's close event or inside a handler.
    QWidget* window = &window_;
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}

bool Closing::accept_close() {
    if (exit_ == Exit::open && !on_close_) exit_ = Exit::done;
    if (exit_ != Exit::done) {
        request_exit(on_close_);
        return false;
    }
    if (!closed_) {
        closed_ = true;
        if (exit_loop_) exit_loop_->quit();
        if (const auto handler = on_closed_) handler();
    }
    return true;
}

void Closing::run_to_end(int bound_ms) {
    if (closed_ || exit_loop_) return;
    disconnect();
    // Events go on meanwhile: the backend's answers, the queued close, the window's painting.
    QEventLoop loop;
    exit_loop_ = &loop;
    QTimer::singleShot(bound_ms, &loop, &QEventLoop::quit);
    if (!closed_) loop.exec();
    exit_loop_ = nullptr;
}

}  // namespace veltrano::ui::qt
