#pragma once
// The page as a real Qt window. Each update reconciles the new tree into the widgets already on
// screen, so a render that changes nothing creates nothing, and focus, hover, scroll positions and
// typed text survive renders.
//
// Closing: the first close (the window's close button, close_window(), or a disconnect) runs the
// matching handler; the window stays open, ignoring further closes, until the handler's task has
// ended, and only then closes for good and reports it through set_on_closed. A disconnect is a
// termination signal (see run_window.hpp) or the desktop session ending; it runs the disconnect
// handler, or the close handler when there is none.
//
// The desktop session: its request to save (a checkpoint, or a log-off that another program may still
// cancel) ends nothing. While the session's end is blocked the page refuses a log-off where the
// session lets a program do so, with the reason where Windows shows one. When the session really
// ends, Qt says the program is about to quit (on Windows from inside the last message before the
// process is ended): the page then disconnects and lets the handler run to its end, within a bound,
// before that returns.

#include "ui/page.hpp"
#include "ui/qt/window/closing.hpp"
#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/window/page_window.hpp"
#include "ui/qt/host/reconciler.hpp"
#include "ui/qt/window/session_end.hpp"
#include "ui/qt/host/slot_keeper.hpp"
#include "ui/qt/window/taskbar_progress.hpp"
#include "ui/qt/place/place_keeper.hpp"
#include "ui/qt/window/window_placement.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace veltrano::ui::qt {

class FocusVisible;

// Opens addresses with the desktop's default program.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    // Throws std::runtime_error when no program took the address.
    QCoro::Task<> open(std::string url) override;
};

class QtPage final : public Page, private PageWindow::Events {
public:
    QtPage();
    ~QtPage() override;
    QtPage(const QtPage&) = delete;
    QtPage& operator=(const QtPage&) = delete;

    std::optional<double> width() const override;
    std::optional<double> height() const override;
    void set_title(std::string title) override;
    void set_theme(Theme theme) override;
    void set_background(std::string color) override;
    void set_padding(double padding) override;
    void set_spacing(double spacing) override;
    void set_on_resize(std::function<void(const ResizeEvent&)> handler) override;
    void set_on_close(std::function<QCoro::Task<>()> handler) override;
    void set_on_disconnect(std::function<QCoro::Task<>()> handler) override;
    void replace_content(Node tree) override;
    void update() override;
    void start_new_screen() override;
    void set_on_escape(std::function<void()> handler) override;
    void close_window() override;
    void set_session_end_blocked(std::optional<std::string> reason) override;
    void set_long_action_running(bool running) override;
    void request_attention() override;
    std::unique_ptr<UrlLauncher> create_url_launcher() override;
    void register_service(UrlLauncher& launcher) override;
    void keep_alive(std::shared_ptr<void> owner) override;

    void show();
    // The host lost its client: runs the disconnect handler (or the close handler), then closes.
    void disconnect();
    // Called once, when the window has closed for good.
    void set_on_closed(std::function<void()> handler);

    QWidget* window() const;
    // The widget showing the tree's root, or nullptr before the first update.
    QWidget* root_widget() const;
    // Widgets made and let go so far.
    const Census& census() const { return census_; }
    // The user's place kept across renders (the focus, the scroll positions), and the keyboard's order.
    const PlaceKeeper& place() const { return *place_; }
    // How often the window asked the system for the user's attention so far.
    int attention_requests() const { return attention_requests_; }

private:
    // From the window.
    void step_focus(bool forward) override;
    void escape() override;
    bool accept_close() override;
    void resized() override;
    void shown_first() override;

    void reconcile(const Node& next);

    std::unique_ptr<PageWindow> window_;
    QVBoxLayout* root_layout_;
    Census census_;
    InputSlotKeeper slots_;
    std::unique_ptr<ChildHost> root_host_;
    Reconciler reconciler_;
    std::unique_ptr<PlaceKeeper> place_;
    std::unique_ptr<FocusVisible> focus_visible_;
    WindowPlacement placement_;
    Closing closing_;
    SessionEnd session_end_;
    TaskbarProgress taskbar_;
    int attention_requests_ = 0;
    Mount root_;
    Node shown_;
    bool has_shown_ = false;
    std::optional<Node> pending_;
    bool updating_ = false;
    bool again_ = false;

    std::function<void(const ResizeEvent&)> on_resize_;
    std::function<void()> on_escape_;

    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace veltrano::ui::qt
