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
#include "ui/qt/node_view.hpp"
#include "ui/qt/reconciler.hpp"
#include "ui/qt/view_state.hpp"

#include <QMargins>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QEventLoop;
class QVBoxLayout;
class QWidget;

namespace veltrano::ui::qt {

class FocusVisible;
class PageWindow;

// Opens addresses with the desktop's default program.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    // Throws std::runtime_error when no program took the address.
    QCoro::Task<> open(std::string url) override;
};

class QtPage final : public Page, private SlotKeeper {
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
    // The focus and scroll positions kept across renders, and the keyboard's order.
    const ViewState& view_state() const { return *view_; }

private:
    friend class PageWindow;
    enum class Exit { open, waiting, done };

    // From the window.
    bool accept_close();
    void resized();
    void shown_first();
    // The preferred size, or what of it fits the screen with `frame` round it; centred there.
    void place_on_screen(const QMargins& frame);

    void request_exit(const std::function<QCoro::Task<>()>& handler);
    void exit_done();
    // The program is about to end: the exit runs to its end first.
    void finish_exit();
    void reconcile(const Node& next);
    void park_released();
    void restore_tab_order();
    void escape();

    NodeView* place_slot(const Node& node, int& placement) override;
    void release_slot(NodeView* view, int placement) override;

    std::unique_ptr<PageWindow> window_;
    QVBoxLayout* root_layout_;
    QWidget* parking_;
    std::unique_ptr<ChildHost> root_host_;

    Census census_;
    Reconciler reconciler_;
    std::unique_ptr<ViewState> view_;
    std::unique_ptr<FocusVisible> focus_visible_;
    Mount root_;
    Node shown_;
    bool has_shown_ = false;
    std::optional<Node> pending_;
    bool updating_ = false;
    bool again_ = false;
    QSize placed_size_;

    struct SlotEntry {
        NodeView* view = nullptr;
        int placement = 0;
    };
    std::unordered_map<const void*, SlotEntry> slots_;
    std::vector<std::pair<NodeView*, int>> released_;
    int placements_ = 0;

    std::function<void(const ResizeEvent&)> on_resize_;
    std::function<QCoro::Task<>()> on_close_;
    std::function<QCoro::Task<>()> on_disconnect_;
    std::function<void()> on_closed_;
    std::function<void()> on_escape_;
    Exit exit_ = Exit::open;
    std::optional<std::string> session_end_reason_;
    bool closed_ = false;
    QEventLoop* exit_loop_ = nullptr;  // waits in finish_exit() until the window has closed
    // Lets a running close handler find out whether the page still exists when it ends.
    std::shared_ptr<QtPage*> self_;

    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace veltrano::ui::qt
