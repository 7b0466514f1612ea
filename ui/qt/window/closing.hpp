#pragma once
// The window's closing. The first close (the window's close button, close(), or a disconnect) runs
// the matching handler; the window stays open, ignoring further closes, until the handler's task has
// ended, and only then closes for good and reports it.

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

class QEventLoop;
class QWidget;

namespace veltrano::ui::qt {

class Closing {
public:
    explicit Closing(QWidget& window);
    Closing(const Closing&) = delete;
    Closing& operator=(const Closing&) = delete;

    void set_on_close(std::function<QCoro::Task<>()> handler) { on_close_ = std::move(handler); }
    void set_on_disconnect(std::function<QCoro::Task<>()> handler) { on_disconnect_ = std::move(handler); }
    // Called once, when the window has closed for good.
    void set_on_closed(std::function<void()> handler) { on_closed_ = std::move(handler); }

    // Runs the close handler and then closes; once the exit is done, closes at once.
    void close();
    // The host lost its client: runs the disconnect handler (or the close handler), then closes.
    void disconnect();
    // The window's close event: whether the window may close now. The first runs the close handler.
    bool accept_close();
    // The program is about to end: disconnects and waits, while events go on, until the window has
    // closed or `bound_ms` have passed.
    void run_to_end(int bound_ms);
    // The page is going: a handler still running closes nothing when it ends.
    void abandon() { self_.reset(); }

private:
    enum class Exit { open, waiting, done };

    // Runs `handler`; when it has ended, the exit is done unless the page went meanwhile.
    static QCoro::Task<> run_exit_handler(std::function<QCoro::Task<>()> handler, std::weak_ptr<Closing*> closing);

    void request_exit(const std::function<QCoro::Task<>()>& handler);
    void exit_done();

    QWidget& window_;
    std::function<QCoro::Task<>()> on_close_;
    std::function<QCoro::Task<>()> on_disconnect_;
    std::function<void()> on_closed_;
    Exit exit_ = Exit::open;
    bool closed_ = false;
    QEventLoop* exit_loop_ = nullptr;  // waits in run_to_end() until the window has closed
    // Lets a running handler find out whether the page still exists when it ends.
    std::shared_ptr<Closing*> self_;
};

}  // namespace veltrano::ui::qt
