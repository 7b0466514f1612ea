#include "ui/qt/host/qt_page.hpp"

#include "ui/qt/widgets/accessibility.hpp"
#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/window/dark_palette.hpp"
#include "ui/qt/place/focus_visible.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace veltrano::ui::qt {

namespace {

// The root of the tree fills the page's content area.
class RootHost final : public ChildHost {
public:
    RootHost(QWidget* owner, QVBoxLayout* layout) : owner_(owner), layout_(layout) {}
    QWidget* host_widget() override { return owner_; }
    void insert_child(int index, QWidget* child) override { layout_->insertWidget(index, child, 1); }
    void remove_child(QWidget* child) override { layout_->removeWidget(child); }
    void fit_child(QWidget*, const Node&, Fit) override {}

private:
    QWidget* owner_;
    QVBoxLayout* layout_;
};

}  // namespace

QCoro::Task<> DesktopUrlLauncher::open(std::string url) {
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url)))) {
        throw std::runtime_error("no program could open " + url);
    }
    co_return;
}

QtPage::QtPage()
    : window_(std::make_unique<PageWindow>(static_cast<PageWindow::Events&>(*this))),
      root_layout_(new QVBoxLayout(window_.get())),
      slots_(window_.get(), census_),
      root_host_(std::make_unique<RootHost>(window_.get(), root_layout_)),
      reconciler_(census_, slots_),
      place_(std::make_unique<PlaceKeeper>(window_.get())),
      focus_visible_(std::make_unique<FocusVisible>(window_.get())),
      placement_(*window_),
      closing_(*window_),
      session_end_(*window_, closing_),
      taskbar_(*window_) {
    ensure_assets();
    install_accessibility();
    placement_.place();
    window_->setAutoFillBackground(true);
    // The window itself holds the focus until the user moves it: no control is pressed by a stray key,
    // and Tab starts at the first one.
    window_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(qApp, &QApplication::focusChanged, window_.get(),
                     [this](QWidget*, QWidget* now) { place_->focus_changed(now); });
    root_layout_->setContentsMargins(0, 0, 0, 0);
    root_layout_->setSpacing(0);
}

QtPage::~QtPage() {
    closing_.abandon();
    // The widgets go before what they may refer to (the controller and its models).
    window_.reset();
    kept_.clear();
}

void QtPage::step_focus(bool forward) { place_->step_focus(forward); }

void QtPage::shown_first() {
    // The native window exists only now.
    session_end_.window_created();
    placement_.window_created();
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

void QtPage::set_on_close(std::function<QCoro::Task<>()> handler) { closing_.set_on_close(std::move(handler)); }

void QtPage::set_on_disconnect(std::function<QCoro::Task<>()> handler) {
    closing_.set_on_disconnect(std::move(handler));
}

void QtPage::set_on_closed(std::function<void()> handler) { closing_.set_on_closed(std::move(handler)); }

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
    place_->before(root_);
    reconciler_.changed = false;
    reconciler_.announced.clear();
    reconciler_.sync(has_shown_ ? &shown_ : nullptr, next, root_, *root_host_, 0);
    slots_.park_released();
    place_->after(root_, reconciler_.changed, reconciler_.announced);
}

void QtPage::start_new_screen() { place_->start_new_screen(); }

void QtPage::set_on_escape(std::function<void()> handler) { on_escape_ = std::move(handler); }

void QtPage::escape() {
    if (const auto handler = on_escape_) handler();
}

void QtPage::close_window() { closing_.close(); }

void QtPage::set_session_end_blocked(std::optional<std::string> reason) { session_end_.set_blocked(std::move(reason)); }

void QtPage::set_long_action_running(bool running) { taskbar_.set_running(running); }

void QtPage::request_attention() {
    // The user is looking at the window: it has nothing to ask.
    if (window_->isActiveWindow() && !window_->isMinimized()) return;
    ++attention_requests_;
    QApplication::alert(window_.get());
}

void QtPage::disconnect() { closing_.disconnect(); }

bool QtPage::accept_close() { return closing_.accept_close(); }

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
