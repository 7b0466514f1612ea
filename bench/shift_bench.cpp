// Layout shift: how far the controls under the user's hand move while the window renders. Scripted
// sessions play against the real client and the stand-in backend, paced like a real service, in three
// window sizes; one row of a Markdown table per session and size.
//
//   veltrano-shift-bench [SIZE] [SESSION]   SIZE: wide, narrow or short; SESSION: startup, sign-in,
//                                           discovery, patch, auto-update or client-update
//
// Per press: where the pressed control stood in the window when pressed, and how far it moved from
// there until the next press (or the session's end). Per render (a turn of the event loop with its
// posted work done, as it would paint): the largest move of any visible control widget that was on
// screen before and after; the total adds these up. The script's own scrolling moves nothing that is
// counted. The second press of a two-step action goes where the first one went, after the
// double-click interval, as a user's would; one that does not start the action is a missed second
// press, and the user then presses the armed button where it stands. The client update ends once
// the update is staged: the restart that would follow ends the program.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the stand-in keeps its state
// in a temporary folder of each session's own.

#include "controller/veltrano_ui.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/scroll_column.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/host/run_window.hpp"
#include "ui/spawn.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace veltrano;
using ui::qt::ScrollColumn;

// No wait on a busy machine comes near it.
constexpr int kBoundMs = 60000;
// How far above the view's edge a user scrolling towards a control stops.
constexpr int kScrollMargin = 16;

struct WindowSize {
    const char* name;
    QSize size;
};
const WindowSize kSizes[] = {{"wide", {1280, 800}}, {"narrow", {420, 760}}, {"short", {1280, 520}}};

// Paced like a real service, so that progress notices show and go: quick answers, longer installs.
constexpr const char* kSimConfig = R"({"identity": "demo@veltrano.test", "password": "veltrano-demo-2026",
    "delays_ms": {"status": 150, "settings": 150, "discover": 250, "set-auto": 200, "login": 300, "logout": 300,
    "latest": 250, "previous": 250, "client-latest": 250, "client-restart": 300,
    "patch": 800, "downgrade": 800, "client-update": 800}})";

// The stand-in backend, built beside this program as beside the tests.
QString sim_executable() { return QDir(QCoreApplication::applicationDirPath()).filePath("VELTRANO.Client.exe"); }

// A control the user can aim at; a painted box without a click handler is not one.
bool interactive(const QWidget* widget) {
    if (const auto* pressable = qobject_cast<const ui::qt::Pressable*>(widget)) return pressable->pressable();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// The name a control is read out by.
QString name_of(QWidget* widget) {
    if (!widget) return "(nothing)";
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

double distance(QPoint a, QPoint b) { return std::hypot(double(a.x() - b.x()), double(a.y() - b.y())); }

// The rest of a turn of the event loop: the queued render, the layouts it asked for, the scroll
// positions put back after them. What a user sees is never a state in between.
void settle() {
    for (int pass = 0; pass < 12; ++pass) QCoreApplication::sendPostedEvents();
}

void send_key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

QCoro::Task<> start_up(VeltranoUI& ui, std::shared_ptr<bool> done) {
    co_await ui.bootstrap();
    *done = true;
}

struct Press {
    QString name;  // of the control that took it
    QPoint at;     // its top-left in the window when pressed
    QPoint end;    // just before the next press, or at the session's end
    double largest = 0;
    bool control = false;  // a control took it
    bool second = false;   // the second press of a two-step action, where the first went
    bool missed = false;
};

struct Result {
    std::vector<Press> presses;
    double largest_render = 0;
    double total = 0;
    int shifting_renders = 0;
    int missed = 0;
    QString note;

    double largest_press() const {
        double largest = 0;
        for (const Press& p : presses) largest = std::max(largest, p.largest);
        return largest;
    }
};

// One session at one window size: the client on a real window, the stand-in behind it.
class Run {
public:
    explicit Run(QSize size) {
        QFile config(state_.filePath("sim.json"));
        config.open(QIODevice::WriteOnly);
        config.write(kSimConfig);
        config.close();
        qputenv("VELTRANO_SIM_FAST", "0");
        qputenv("VELTRANO_SIM_CONFIG", state_.filePath("sim.json").toLocal8Bit());
        qputenv("VELTRANO_SIM_STATE", state_.path().toLocal8Bit());

        page_ = std::make_unique<ui::qt::QtPage>();
        page_->set_on_closed([this] { closed_ = true; });
        window()->resize(size);
        ui::qt::ask_for_dark_frames(*window());
        page_->show();
        window()->activateWindow();
        ui_ = std::make_unique<VeltranoUI>(*page_, Platform::windows,
                                           std::make_unique<WindowsBridge>(Platform::windows, sim_executable()));
        // Keys go where the focus is only in the active window.
        (void)QTest::qWaitFor([this] { return window()->isActiveWindow(); }, 5000);
        settle();
        last_ = snapshot();
    }

    ~Run() { close(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    VeltranoUI& ui() { return *ui_; }
    const Result& result() const { return result_; }

    // Closes the window as its user would and waits for the backend's orderly end.
    void close() {
        if (!page_) return;
        finish();
        measuring_ = false;
        if (!closed_) {
            page_->close_window();
            if (!QTest::qWaitFor([this] { return closed_; }, kBoundMs)) fail("timed out waiting until the window closes");
        }
        ui_.reset();
        page_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"VELTRANO_SIM_FAST", "VELTRANO_SIM_CONFIG", "VELTRANO_SIM_STATE"}) qunsetenv(name);
    }

    // From here on, moves count: the state on screen now is the baseline.
    void measure_from_here() {
        settle();
        last_ = snapshot();
        measuring_ = true;
    }

    // Lets the event loop run, turn by turn, until `done`; false (and the session noted) past the bound.
    bool wait_until(const std::function<bool()>& done, const QString& what) {
        if (!result_.note.isEmpty()) return false;
        if (QTest::qWaitFor(
                [&] {
                    observe();
                    return done();
                },
                kBoundMs)) {
            return true;
        }
        fail("timed out waiting until " + what);
        return false;
    }

    bool start_up() {
        auto done = std::make_shared<bool>(false);
        ui::spawn(::start_up(*ui_, done));
        return wait_until([done] { return *done; }, "start-up ends");
    }

    // Not a step the sessions measure: the screen they start on.
    bool go_to(int tab) {
        ui_->switch_to(tab);
        return wait_until([this] { return !ui_->state.busy; }, "the screen shows");
    }

    // Signs in through the controller, for a session that starts signed in.
    bool signed_in() {
        ui_->identity.set_text("demo@veltrano.test");
        ui_->password.set_text("veltrano-demo-2026");
        ui::spawn(ui_->sign_in());
        return wait_until([this] { return ui_->linked() && !ui_->state.busy; }, "the device is signed in");
    }

    // Presses the control named `name` where it stands, scrolled into view first if it is not. The
    // control is followed while it goes by that name, a name that begins with it (its action
    // running), or one of `also`.
    bool press(const QString& name, const QStringList& also = {}) {
        QWidget* control = nullptr;
        if (!wait_until(
                [&] {
                    control = find(name);
                    return control && ui::qt::takes_presses(control);
                },
                "'" + name + "' can be pressed")) {
            result_.note = find(name) ? "'" + name + "' stayed disabled" : "no control '" + name + "'";
            return false;
        }
        finish();
        bring_into_view(control);
        last_global_ = control->mapToGlobal(control->rect().center());
        click(last_global_, QStringList{name} + also);
        return true;
    }

    // A two-step action: the first press arms it; the second goes where the first one went, once the
    // armed button shows, whatever stands there now. Missed when the action did not start; the user
    // then presses the armed button where it stands.
    bool press_twice(const QString& first, const QString& armed, const std::function<bool()>& started) {
        if (!press(first, {armed})) return false;
        if (!wait_until([&] { return find(armed) != nullptr; }, "'" + armed + "' shows")) return false;
        finish();
        click(last_global_, {armed, first});
        result_.presses.back().second = true;
        if (started()) return true;
        result_.presses.back().missed = true;
        ++result_.missed;
        if (!wait_until([this] { return !ui_->state.busy; }, "the missed press's outcome")) return false;
        if (!find(armed) && !press(first, {armed})) return false;
        if (!press(armed, {first})) return false;
        if (started()) return true;
        fail("'" + armed + "' did not start its action");
        return false;
    }

    // Types into the focused control, character by character, as an input method sends them.
    bool type(const QString& text) {
        QWidget* focused = window()->focusWidget();
        if (!focused) {
            fail("nothing has the focus to type into");
            return false;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && !edit->text().isEmpty()) {
            send_key(edit, Qt::Key_A, Qt::ControlModifier);
        }
        for (const QChar ch : text) send_key(focused, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        observe();
        return true;
    }

    // Opens the dropdown named `name` with the pointer and picks the option below the chosen one
    // with the keys.
    bool choose_next(const QString& name) {
        if (!press(name)) return false;
        QPointer<QComboBox> combo = qobject_cast<QComboBox*>(find(name));
        if (!combo) {
            fail("'" + name + "' is no dropdown");
            return false;
        }
        if (!wait_until([&] { return combo && combo->view()->isVisible(); }, "the list opens")) return false;
        send_key(combo->view(), Qt::Key_Down);
        send_key(combo->view(), Qt::Key_Return);
        return true;
    }

    // The session ends: the last press's control is where it ended up.
    void finish() {
        if (!page_) return;
        observe();
        tracked_.clear();
        following_ = false;
    }

    void fail(const QString& why) {
        if (result_.note.isEmpty()) result_.note = why;
    }

private:
    struct Placed {
        QPointer<QWidget> widget;
        QPoint at;
    };

    QWidget* window() const { return page_->window(); }

    ScrollColumn* column() const {
        for (auto* column : window()->findChildren<ScrollColumn*>()) {
            if (column->isVisible()) return column;
        }
        return nullptr;
    }

    QPoint placed(QWidget* widget) const { return widget->mapTo(window(), QPoint(0, 0)); }

    // The shown control named `name`, or one whose name begins with it.
    QWidget* find(const QString& name) const {
        QWidget* begins = nullptr;
        for (QWidget* widget : window()->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !interactive(widget)) continue;
            const QString shown = name_of(widget);
            if (shown == name) return widget;
            if (!begins && shown.startsWith(name)) begins = widget;
        }
        return begins;
    }

    // Every visible control within the visible part of the window, in window coordinates; in the
    // scrolled column, within its view.
    std::vector<Placed> snapshot() const {
        std::vector<Placed> out;
        ScrollColumn* scrolled = column();
        const QRect whole = window()->rect();
        const QRect view = scrolled ? QRect(scrolled->viewport()->mapTo(window(), QPoint(0, 0)), scrolled->viewport()->size())
                                    : QRect();
        for (QWidget* widget : window()->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !interactive(widget)) continue;
            const QRect at(placed(widget), widget->size());
            const bool inside = scrolled && scrolled->content()->isAncestorOf(widget);
            if (at.intersects(inside ? view : whole)) out.push_back({widget, at.topLeft()});
        }
        return out;
    }

    // After a turn of the event loop: how far the controls on screen before and after moved, and
    // where the last pressed control is.
    void observe() {
        settle();
        std::vector<Placed> now = snapshot();
        if (measuring_) {
            std::unordered_map<const QWidget*, QPoint> where;
            for (const Placed& p : now) where.emplace(p.widget.data(), p.at);
            double largest = 0;
            for (const Placed& before : last_) {
                if (!before.widget) continue;
                const auto it = where.find(before.widget.data());
                if (it != where.end()) largest = std::max(largest, distance(before.at, it->second));
            }
            if (largest > 0) {
                ++result_.shifting_renders;
                result_.total += largest;
                result_.largest_render = std::max(result_.largest_render, largest);
            }
        }
        // The pressed control is followed while it goes by its names, also when the window shows it
        // with a widget of its own making (the running action's button beside the spinner).
        if (tracked_ && tracked_->isVisible() && !goes_by(tracked_, tracked_names_)) following_ = false;
        if (following_ && (!tracked_ || !tracked_->isVisible())) tracked_ = going_by(tracked_names_);
        if (!following_) tracked_.clear();
        if (tracked_) {
            Press& press = result_.presses.back();
            press.end = placed(tracked_);
            press.largest = std::max(press.largest, distance(press.at, press.end));
        }
        last_ = std::move(now);
    }

    // Scrolls the column as a user would until `control` shows: scrolling down stops once it stands
    // just above the view's bottom edge, scrolling up once it stands just below the top. The scroll is
    // the script's, not the window's: the baseline starts again after it.
    void bring_into_view(QWidget* control) {
        ScrollColumn* scrolled = column();
        if (!scrolled || !scrolled->content()->isAncestorOf(control)) return;
        QWidget* view = scrolled->viewport();
        const QRect in_view(control->mapTo(view, QPoint(0, 0)), control->size());
        if (view->rect().contains(in_view)) return;
        QScrollBar* bar = scrolled->verticalScrollBar();
        const int top = control->mapTo(scrolled->content(), QPoint(0, 0)).y();
        const int wanted = in_view.bottom() > view->rect().bottom() ? top + control->height() + kScrollMargin - view->height()
                                                                    : top - kScrollMargin;
        bar->setValue(std::clamp(wanted, 0, bar->maximum()));
        last_ = snapshot();
    }

    // Event times as the system stamps them: presses further apart than a double click.
    quint64 next_stamp() {
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        stamp_ = std::max<quint64>(stamp_ + interval + 100, 100000 + static_cast<quint64>(clock_.elapsed()));
        return stamp_;
    }

    // What the system does on a press: the first widget up from the one under the pointer that takes
    // the focus on a click gets it.
    void give_focus(QWidget* target, QPoint global) const {
        for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
            if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
                widget->rect().contains(widget->mapFromGlobal(global))) {
                widget->setFocus(Qt::MouseFocusReason);
                return;
            }
            if (widget->isWindow()) return;
        }
    }

    void mouse(QWidget* target, QEvent::Type type, QPoint global, quint64 at) const {
        const QPointF local = target->mapFromGlobal(QPointF(global));
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(at);
        QApplication::sendEvent(target, &event);
    }

    // The shown control that goes by one of `names`, or nullptr.
    QWidget* going_by(const QStringList& names) const {
        for (QWidget* widget : window()->findChildren<QWidget*>()) {
            if (widget->isVisible() && interactive(widget) && goes_by(widget, names)) return widget;
        }
        return nullptr;
    }

    // Whether `widget` still shows the control pressed: the window may hand a widget to another one.
    static bool goes_by(QWidget* widget, const QStringList& names) {
        const QString now = name_of(widget);
        return std::any_of(names.begin(), names.end(), [&](const QString& name) { return now.startsWith(name); });
    }

    // A press and release of the left button at `global`, delivered to whatever widget is there. The
    // control that takes it is followed while it goes by one of `names` (or by the name it has now).
    void click(QPoint global, const QStringList& names) {
        QPointer<QWidget> target = window()->childAt(window()->mapFromGlobal(global));
        if (!target) target = window();
        QWidget* control = target;
        while (control && control != window() && !interactive(control)) control = control->parentWidget();
        if (control == window()) control = nullptr;

        Press press;
        press.name = control ? name_of(control) : "no control";
        if (!control && target) {
            // What stands there instead: a text, or a part of the layout.
            const auto* text = qobject_cast<const QLabel*>(target.data());
            press.name += text ? ", the text '" + text->text() + "'"
                               : ", a " + QString::fromLatin1(target->metaObject()->className()).section("::", -1);
        }
        if (control) press.at = press.end = placed(control);
        press.control = control != nullptr;
        result_.presses.push_back(press);
        tracked_ = control;
        following_ = control != nullptr;
        tracked_names_ = names;
        tracked_names_.append(press.name);

        const quint64 at = next_stamp();
        give_focus(target, global);
        if (target) mouse(target, QEvent::MouseButtonPress, global, at);
        if (target) mouse(target, QEvent::MouseButtonRelease, global, at + 40);
    }

    QTemporaryDir state_;
    std::unique_ptr<ui::qt::QtPage> page_;
    std::unique_ptr<VeltranoUI> ui_;
    bool closed_ = false;
    bool measuring_ = false;
    std::vector<Placed> last_;
    QPointer<QWidget> tracked_;
    bool following_ = false;
    QStringList tracked_names_;
    QPoint last_global_;
    QElapsedTimer clock_ = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    quint64 stamp_ = 100000;
    Result result_;
};

// ---- The sessions

void startup(Run& run) {
    run.measure_from_here();
    run.start_up();
}

void sign_in(Run& run) {
    if (!run.start_up() || !run.go_to(3)) return;
    run.measure_from_here();
    if (!run.press("이메일 또는 사용자명") || !run.type("demo@veltrano.test")) return;
    if (!run.press("비밀번호") || !run.type("veltrano-demo-2026")) return;
    if (!run.press("보안 로그인")) return;
    run.wait_until([&] { return run.ui().linked() && !run.ui().state.busy; }, "the device is signed in");
}

void discovery(Run& run) {
    if (!run.start_up() || !run.go_to(1)) return;
    run.measure_from_here();
    const ClientState& s = run.ui().state;
    if (!run.press("설치된 게임 검색")) return;
    if (!run.wait_until([&] { return !s.busy && s.games.size() == 2; }, "two installations are listed")) return;
    if (!run.choose_next("확인된 게임 설치 경로")) return;
    run.wait_until([&] { return !s.busy && s.games.size() == 2 && s.selected_game == s.games[1].path; },
                   "the second installation is chosen");
}

void patch(Run& run) {
    if (!run.start_up() || !run.signed_in() || !run.go_to(2)) return;
    run.measure_from_here();
    const ClientState& s = run.ui().state;
    if (!run.press("최신 패치 확인")) return;
    if (!run.wait_until([&] { return !s.busy && s.latest.known(); }, "the latest patch is known")) return;
    if (!run.press_twice("확인 후 설치 실행", "설치 최종 확인 · 실행", [&] { return s.patch_running; })) return;
    if (!run.wait_until([&] { return !s.busy && s.settings.installed_version == s.latest.version; }, "the patch is installed")) {
        return;
    }
    if (!run.press("이전 패치 확인")) return;
    if (!run.wait_until([&] { return !s.busy && s.previous.known(); }, "the previous patch is known")) return;
    if (!run.press_twice("되돌리기", "다운그레이드 최종 확인 · 실행", [&] { return s.downgrade_running; })) return;
    run.wait_until([&] { return !s.busy && s.settings.installed_version == s.previous.version; }, "the rollback is installed");
}

void auto_update(Run& run) {
    if (!run.start_up() || !run.go_to(4)) return;
    run.measure_from_here();
    const ClientState& s = run.ui().state;
    if (!run.press("게임 종료 후 자동 업데이트 사용")) return;
    if (!run.wait_until([&] { return !s.busy && s.settings.auto_update; }, "automatic updates are on")) return;
    if (!run.press("게임 종료 후 자동 업데이트 사용")) return;
    run.wait_until([&] { return !s.busy && !s.settings.auto_update; }, "automatic updates are off");
}

// Ends once the update is staged: the restart that follows ends the program.
void client_update(Run& run) {
    if (!run.start_up() || !run.go_to(4)) return;
    run.measure_from_here();
    const ClientState& s = run.ui().state;
    if (!run.press("클라이언트 업데이트 확인")) return;
    if (!run.wait_until([&] { return !s.busy && s.client_latest.available == Flag::yes; }, "the update is found")) return;
    if (!run.press_twice("업데이트 후 재시작 설치", "재시작 설치 최종 확인 · 실행", [&] { return s.client_running; })) return;
    run.wait_until([&] { return !s.busy && !s.client_staged.empty(); }, "the update is staged");
}

struct Session {
    const char* name;
    void (*play)(Run&);
};
const Session kSessions[] = {{"startup", startup},         {"sign-in", sign_in},         {"discovery", discovery},
                             {"patch", patch},             {"auto-update", auto_update}, {"client-update", client_update}};

struct Row {
    const char* session;
    const char* size;
    Result result;
};

QString point(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the client's own start (run_window): the style, the fonts, a page that ends nothing on close.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::qt::load_fonts();
    ui::set_unhandled_failure_handler([](const std::string& what) { std::fprintf(stderr, "a task failed: %s\n", what.c_str()); });

    const char* only_size = nullptr;
    const char* only_session = nullptr;
    for (int i = 1; i < argc; ++i) {
        const auto named = [&](const auto& list) {
            return std::any_of(std::begin(list), std::end(list), [&](const auto& e) { return std::strcmp(e.name, argv[i]) == 0; });
        };
        if (named(kSizes)) {
            only_size = argv[i];
        } else if (named(kSessions)) {
            only_session = argv[i];
        } else {
            std::fprintf(stderr,
                         "usage: veltrano-shift-bench [wide|narrow|short] "
                         "[startup|sign-in|discovery|patch|auto-update|client-update]\n");
            return 2;
        }
    }

    std::vector<Row> rows;
    for (const Session& session : kSessions) {
        if (only_session && std::strcmp(only_session, session.name) != 0) continue;
        for (const WindowSize& size : kSizes) {
            if (only_size && std::strcmp(only_size, size.name) != 0) continue;
            std::fprintf(stderr, "%s, %s...\n", session.name, size.name);
            Run run(size.size);
            session.play(run);
            run.close();
            rows.push_back({session.name, size.name, run.result()});
        }
    }

    std::printf("Layout shift (px, window coordinates; %d ms double-click interval)\n\n",
                QGuiApplication::styleHints()->mouseDoubleClickInterval());
    std::printf("| session | size | presses | pressed control moved, largest | largest render shift | total shift | "
                "shifting renders | missed second presses | notes |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Row& row : rows) {
        const Result& r = row.result;
        std::printf("| %s | %s | %zu | %.0f | %.0f | %.0f | %d | %d | %s |\n", row.session, row.size, r.presses.size(),
                    r.largest_press(), r.largest_render, r.total, r.shifting_renders, r.missed,
                    qPrintable(r.note));
    }

    std::printf("\nPresses whose control moved, or that missed:\n\n");
    bool any = false;
    for (const Row& row : rows) {
        int n = 0;
        for (const Press& p : row.result.presses) {
            ++n;
            if (p.largest == 0 && !p.missed) continue;
            any = true;
            if (!p.control) {
                std::printf("- %s, %s, press %d%s: %s; missed the armed button\n", row.session, row.size, n,
                            p.second ? " (second, where the first went)" : "", qPrintable(p.name));
                continue;
            }
            std::printf("- %s, %s, press %d%s on '%s': at %s when pressed, at %s before the next press (or the end), "
                        "up to %.0f px away%s\n", row.session,
                        row.size, n, p.second ? " (second, where the first went)" : "", qPrintable(p.name),
                        qPrintable(point(p.at)), qPrintable(point(p.end)), p.largest, p.missed ? "; missed the armed button" : "");
        }
    }
    if (!any) std::printf("- none\n");
    return 0;
}
