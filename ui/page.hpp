#pragma once
// The window as the controller sees it. The Qt host implements it for real windows; a headless one
// serves tests.

#include "node.hpp"
#include "url_launcher.hpp"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltrano::ui {

// The window has one look: dark.
enum class Theme { dark };

struct ResizeEvent {
    std::optional<double> width;
    std::optional<double> height;
};

class Page {
public:
    virtual ~Page() = default;

    // The content area's size; absent while the host does not know it yet.
    virtual std::optional<double> width() const = 0;
    virtual std::optional<double> height() const = 0;

    virtual void set_title(std::string title) = 0;
    virtual void set_theme(Theme theme) = 0;
    virtual void set_background(std::string color) = 0;
    virtual void set_padding(double padding) = 0;
    virtual void set_spacing(double spacing) = 0;

    virtual void set_on_resize(std::function<void(const ResizeEvent&)> handler) = 0;
    // Close and disconnect run asynchronous handlers; the host keeps the program alive until the
    // handler has ended.
    virtual void set_on_close(std::function<QCoro::Task<>()> handler) = 0;
    virtual void set_on_disconnect(std::function<QCoro::Task<>()> handler) = 0;

    // Replaces everything on the page with one tree; nothing shows until update().
    virtual void replace_content(Node tree) = 0;
    virtual void update() = 0;
    // The next update shows another screen: it starts at its top. Any other update keeps the user's
    // place (focus and scroll position).
    virtual void start_new_screen() = 0;
    // Escape that no control took for itself.
    virtual void set_on_escape(std::function<void()> handler) = 0;

    // Closes the window from code.
    virtual void close_window() = 0;

    // While a reason is set, a long action runs that the end of the desktop session would cut off:
    // the host refuses a log-off where the system lets a program do so, and names the reason where
    // the system shows one. Nothing lets the session end again.
    virtual void set_session_end_blocked(std::optional<std::string> reason) = 0;
    // While a long action runs (a patch, a rollback, a client update), the host shows it where the
    // system shows a program's progress outside its window: Windows' taskbar button.
    virtual void set_long_action_running(bool running) = 0;
    // A long action has ended: a window the user is not looking at asks for attention the system's
    // way (Windows flashes its taskbar button); the active window asks nothing.
    virtual void request_attention() = 0;

    // A launcher suited to this host, and the registration of the one the controller keeps.
    virtual std::unique_ptr<UrlLauncher> create_url_launcher() = 0;
    virtual void register_service(UrlLauncher& launcher) = 0;

    // Keeps an object alive as long as the page: the controller lives on through the page's hooks.
    virtual void keep_alive(std::shared_ptr<void> owner) = 0;
};

}  // namespace veltrano::ui
