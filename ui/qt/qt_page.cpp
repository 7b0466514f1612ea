#include "qt_page.hpp"

#include "accessibility.hpp"
#include "assets.hpp"
#include "colors.hpp"
#include "focus_visible.hpp"
#include "input_fields.hpp"
#include "session_end.hpp"
#include "window_fit.hpp"
#include "ui/spawn.hpp"
#include "ui/theme.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <QDesktopServices>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <exception>
#include <stdexcept>

namespace veltrano::ui::qt {

class PageWindow final : public QWidget {
public:
    explicit PageWindow(QtPage& page) : page_(page) {}

protected:
    // Tab and Shift+Tab walk the controls in the order the page keeps; while a render changes the
    // widgets, Qt must not move the focus on its own.
    bool focusNextPrevChild(bool next) override {
        page_.view_->step_focus(next);
        return true;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            page_.escape();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (page_.accept_close()) {
            event->accept();
        } else {
            event->ignore();
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        page_.resized();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (!shown_) page_.shown_first();
        shown_ = true;
    }

private:
    QtPage& page_;
    bool shown_ = false;
};

namespace {

// How long the program may wait at the session's end for the exit: longer than the backend's
// orderly stop takes (its quit line, the reply, the exit, a terminate); the system ends a program
// that keeps the session waiting anyway.
constexpr int kSessionEndExitMs = 20000;

constexpr QSize kPreferredSize(1280, 800);
constexpr QSize kMinimumSize(360, 420);
// A title bar and borders as desktops draw them, until the real frame is known.
constexpr QMargins kExpectedFrame(8, 32, 8, 8);

// The root of the tree fills the page's content area.
class RootHost final : public ChildHost {
public:
    RootHost(QWidget* owner, QVBoxLayout* layout) : owner_(owner), layout_(layout) {}
    QWidget* host_widget() override { return owner_; }
    void insert_child(int index, QWidget* child) override { layout_->insertWidget(index, child, 1); }
    void remove_child(QWidget* child) override { layout_->removeWidget(child); }
    void fit_child(QWidget*, const Node&) override {}

private:
    QWidget* owner_;
    QVBoxLayout* layout_;
};

QPalette dark_palette(const QColor& background) {
    const QColor white = color_of(theme::WHITE);
    const QColor muted = color_of(theme::MUTED);
    const QColor outline = color_of(theme::OUTLINE);
    const QColor panel = color_of(theme::PANEL);
    const QColor panel_alt = color_of(theme::PANEL_ALT);
    const QColor cyan = color_of(theme::CYAN);

    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, panel_alt);
    p.setColor(QPalette::AlternateBase, panel);
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, panel_alt);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::Highlight, cyan);
    p.setColor(QPalette::HighlightedText, background);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Light, outline.lighter(130));
    p.setColor(QPalette::Midlight, outline);
    p.setColor(QPalette::Mid, outline);
    p.setColor(QPalette::Dark, panel);
    p.setColor(QPalette::Shadow, background.darker(150));
    p.setColor(QPalette::ToolTipBase, panel);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Link, cyan);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    return p;
}

QCoro::Task<> run_exit_handler(std::function<QCoro::Task<>()> handler, std::weak_ptr<QtPage*> page,
                               void (*done)(QtPage&)) {
    std::exception_ptr failure;
    try {
        co_await handler();
    } catch (...) {
        failure = std::current_exception();
    }
    // The window closes whatever became of the handler; its failure is still reported.
    if (const auto alive = page.lock()) done(**alive);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

QCoro::Task<> DesktopUrlLauncher::open(std::string url) {
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url)))) {
        throw std::runtime_error("no program could open " + url);
    }
    co_return;
}

QtPage::QtPage()
    : window_(std::make_unique<PageWindow>(*this)),
      root_layout_(new QVBoxLayout(window_.get())),
      parking_(new QWidget(window_.get())),
      root_host_(std::make_unique<RootHost>(window_.get(), root_layout_)),
      reconciler_(census_, *this),
      view_(std::make_unique<ViewState>(window_.get())),
      focus_visible_(std::make_unique<FocusVisible>(window_.get())),
      self_(std::make_shared<QtPage*>(this)) {
    ensure_assets();
    install_accessibility();
    place_on_screen(kExpectedFrame);
    window_->setAutoFillBackground(true);
    // The window itself holds the focus until the user moves it: no control is pressed by a stray key,
    // and Tab starts at the first one.
    window_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(qApp, &QApplication::focusChanged, window_.get(),
                     [this](QWidget*, QWidget* now) { view_->focus_changed(now); });
    root_layout_->setContentsMargins(0, 0, 0, 0);
    root_layout_->setSpacing(0);
    // Persistent controls wait here while no slot shows them.
    parking_->hide();

#if QT_CONFIG(sessionmanager)
    // A checkpoint, or a log-off another program may still cancel: nothing ends here. On Windows a
    // cancel refuses the log-off's query.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, window_.get(), [this](QSessionManager& manager) {
        if (session_end_reason_ && manager.allowsInteraction()) manager.cancel();
    });
#endif
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_.get(), [this] { finish_exit(); });
}

void QtPage::place_on_screen(const QMargins& frame) {
    const QScreen* screen = window_->screen();
    if (!screen) {
        window_->setMinimumSize(kMinimumSize);
        window_->resize(kPreferredSize);
        return;
    }
    const Placement placement = fit_window(kPreferredSize, kMinimumSize, screen->availableGeometry(), frame);
    window_->setMinimumSize(placement.minimum);
    window_->resize(placement.size);
    window_->move(placement.frame_top_left);
    placed_size_ = placement.size;
}

void QtPage::shown_first() {
    // The native window exists only now.
    if (session_end_reason_) show_session_block_reason(*window_, session_end_reason_);
    // The frame is only known once the window exists; unless someone sized the window since, it is
    // placed again with it.
    const QWindow* handle = window_->windowHandle();
    if (!handle || window_->size() != placed_size_) return;
    const QMargins frame = handle->frameMargins();
    if (!frame.isNull() && frame != kExpectedFrame) place_on_screen(frame);
}

QtPage::~QtPage() {
    self_.reset();
    // The widgets go before what they may refer to (the controller and its models).
    window_.reset();
    kept_.clear();
}

std::optional<double> QtPage::width() const { return window_->width(); }

std::optional<double> QtPage::height() const { return window_->height(); }

void QtPage::set_title(std::string title) { window_->setWindowTitle(QString::fromStdString(title)); }

void QtPage::set_theme(Theme) {
    const QPalette palette = dark_palette(window_->palette().color(QPalette::Window));
    window_->setPalette(palette);
    // Popups (the dropdown's list, tooltips) are windows of their own and take the application's.
    QApplication::setPalette(palette);
}

void QtPage::set_background(std::string color) {
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, color_of(color, palette.color(QPalette::Window)));
    window_->setPalette(palette);
}

void QtPage::set_padding(double padding) {
    const int p = px(padding);
    root_layout_->setContentsMargins(p, p, p, p);
}

void QtPage::set_spacing(double spacing) { root_layout_->setSpacing(px(spacing)); }

void QtPage::set_on_resize(std::function<void(const ResizeEvent&)> handler) { on_resize_ = std::move(handler); }

void QtPage::set_on_close(std::function<QCoro::Task<>()> handler) { on_close_ = std::move(handler); }

void QtPage::set_on_disconnect(std::function<QCoro::Task<>()> handler) { on_disconnect_ = std::move(handler); }

void QtPage::set_on_closed(std::function<void()> handler) { on_closed_ = std::move(handler); }

void QtPage::replace_content(Node tree) { pending_ = std::move(tree); }

void QtPage::update() {
    // A handler fired while widgets change may render again; that render runs after this one.
    if (updating_) {
        again_ = true;
        return;
    }
    updating_ = true;
    do {
        again_ = false;
        if (pending_) {
            Node next = std::move(*pending_);
            pending_.reset();
            reconcile(next);
            shown_ = std::move(next);
            has_shown_ = true;
        } else if (has_shown_) {
            // No new tree: the persistent controls still take their models' state.
            reconcile(shown_);
        }
    } while (again_);
    updating_ = false;
}

void QtPage::reconcile(const Node& next) {
    view_->before(root_);
    reconciler_.structure_changed = false;
    reconciler_.changed = false;
    reconciler_.announced.clear();
    reconciler_.sync(has_shown_ ? &shown_ : nullptr, next, root_, *root_host_, 0);
    park_released();
    view_->after(root_, reconciler_.changed, reconciler_.announced);
    if (reconciler_.structure_changed) restore_tab_order();
}

void QtPage::start_new_screen() { view_->start_new_screen(); }

void QtPage::set_on_escape(std::function<void()> handler) { on_escape_ = std::move(handler); }

void QtPage::escape() {
    if (const auto handler = on_escape_) handler();
}

void QtPage::restore_tab_order() {
    // Qt's own order follows the one the view state keeps, which the render has just made.
    const std::vector<QPointer<QWidget>>& chain = view_->chain();
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

NodeView* QtPage::place_slot(const Node& node, int& placement) {
    const bool checkbox = node.slot_kind == SlotKind::checkbox;
    const void* key = checkbox ? static_cast<const void*>(node.checkbox) : static_cast<const void*>(node.text_field);
    if (!key) return nullptr;
    SlotEntry& entry = slots_[key];
    if (!entry.view) {
        if (checkbox) {
            entry.view = new CheckboxView(parking_, node.checkbox);
        } else {
            entry.view = new TextFieldView(parking_, node.text_field);
        }
        ++census_.created;
    }
    entry.placement = ++placements_;
    placement = entry.placement;
    return entry.view;
}

void QtPage::release_slot(NodeView* view, int placement) { released_.emplace_back(view, placement); }

void QtPage::park_released() {
    for (const auto& [view, placement] : released_) {
        for (const auto& [key, entry] : slots_) {
            if (entry.view == view && entry.placement == placement) {
                QWidget* widget = view->widget();
                widget->hide();
                widget->setParent(parking_);
            }
        }
    }
    released_.clear();
}

void QtPage::close_window() {
    if (exit_ == Exit::done) {
        window_->close();
        return;
    }
    request_exit(on_close_);
}

void QtPage::set_session_end_blocked(std::optional<std::string> reason) {
    session_end_reason_ = std::move(reason);
    show_session_block_reason(*window_, session_end_reason_);
}

void QtPage::disconnect() { request_exit(on_disconnect_ ? on_disconnect_ : on_close_); }

void QtPage::request_exit(const std::function<QCoro::Task<>()>& handler) {
    if (exit_ != Exit::open) return;
    exit_ = Exit::waiting;
    if (!handler) {
        exit_done();
        return;
    }
    spawn(run_exit_handler(handler, self_, [](QtPage& page) { page.exit_done(); }));
}

void QtPage::exit_done() {
    exit_ = Exit::done;
    // Queued: this may run inside the window's close event or inside a handler.
    QWidget* window = window_.get();
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}

bool QtPage::accept_close() {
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

void QtPage::finish_exit() {
    if (closed_ || exit_loop_) return;
    disconnect();
    // Events go on meanwhile: the backend's answers, the queued close, the window's painting.
    QEventLoop loop;
    exit_loop_ = &loop;
    QTimer::singleShot(kSessionEndExitMs, &loop, &QEventLoop::quit);
    if (!closed_) loop.exec();
    exit_loop_ = nullptr;
}

void QtPage::resized() {
    if (const auto handler = on_resize_) handler(ResizeEvent{window_->width(), window_->height()});
}

std::unique_ptr<UrlLauncher> QtPage::create_url_launcher() { return std::make_unique<DesktopUrlLauncher>(); }

// The window needs nothing of the launcher: the controller keeps it and opens addresses with it.
void QtPage::register_service(UrlLauncher&) {}

void QtPage::keep_alive(std::shared_ptr<void> owner) { kept_.push_back(std::move(owner)); }

void QtPage::show() {
    window_->show();
    if (!window_->focusWidget()) window_->setFocus(Qt::OtherFocusReason);
}

QWidget* QtPage::window() const { return window_.get(); }

QWidget* QtPage::root_widget() const { return root_.view ? root_.view->widget() : nullptr; }

}  // namespace veltrano::ui::qt
