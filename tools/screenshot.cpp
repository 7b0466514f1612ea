// veltrano-screenshot: renders screens of the client, in the wide and the narrow layout, to PNG
// files, from a scripted client state or against the stand-in backend.
//
//   veltrano-screenshot --out DIR [--name NAME] [--tabs 0,1,2,3,4] [--layouts wide,narrow,tall]
//                       [--screen WIDTHxHEIGHT] [--scale FACTOR] [--steps STEP,STEP...]
//                       (--state FILE.json | --sim [--do ACTION,ACTION...])
//
// A state file holds client-state fields to set before rendering, by their names: "tab", "status",
// "settings", "latest", "previous", "games" ([{"name", "path"}]), "selected_game", "notice",
// "notice_error", "busy", "closing", the armed, running and result fields, "client_latest", "client_staged",
// "identity_text", "password_text", "remember"; plus "available" (default true) and "platform"
// ("windows" or "other"). Against the stand-in backend (its state in a new temporary folder unless
// VELTRANO_SIM_STATE names one) the client starts as usual, then runs the listed actions in order:
// sign_in (with the demo account from the backend's veltrano-sim.json, or the file
// VELTRANO_SIM_CONFIG names), sign_out,
// discover_games, check_latest, check_previous, apply_patch, apply_downgrade, refresh_settings,
// check_client, apply_client_update. Each screen is written as NAME-SCREEN-LAYOUT.png.
//
// The window sits on one virtual screen of --screen device pixels (3840x2400 unless given) at
// --scale (1 unless given), as a Windows display scaled to 150 % is 1.5. The layout "default" keeps
// the size the window chose for itself on that screen.
//
// With --steps the window is shown once, in the first layout on the first screen of --tabs, and the
// steps act on it as a user would, in order; only "shot" writes a file (NAME-LABEL.png). Controls are
// named as assistive technology names them (a button's label, a field's caption):
//   shot:LABEL     the window and any popup open over it
//   tab:N          the navigation to screen N
//   click:NAME     a left click in the middle of the control
//   press:NAME     the control takes the keyboard focus and Enter is pressed on it
//   focus:NAME     the control takes the keyboard focus as from Tab
//   hover:NAME     the pointer rests over the control
//   scroll:NAME    the scrolled content shows the control
//   key:KEY        Tab, Backtab, Return, Space, Escape, Up, Down, Left, Right to the focused control
//   open:NAME      the dropdown's list opens
//   wait:idle      until no request runs; wait:running until a patch, rollback or update runs;
//   wait:MS        that many milliseconds
//   tree:LABEL     what assistive technology reads, as text (NAME-LABEL.txt): one line per element,
//                  indented by depth, with its role, name, value and states

#include "controller/veltrano_ui.hpp"
#include "native_bridge/failures.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/host/run_window.hpp"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using veltrano::Json;
using veltrano::VeltranoUI;

const char* const kScreenNames[] = {"home", "games", "updates", "account", "preferences"};

struct Layout {
    const char* name;
    int width;
    int height;
};
const std::map<QString, Layout> kLayouts{
    {"wide", {"wide", 1280, 800}}, {"narrow", {"narrow", 420, 860}}, {"tall", {"tall", 1280, 1900}},
    {"narrow-tall", {"narrow-tall", 420, 2600}}, {"default", {"default", 0, 0}}};

// A bridge that is there (or not) but answers nothing: scripted states are rendered, not run.
class ScriptedBridge final : public veltrano::Bridge {
public:
    explicit ScriptedBridge(bool available) : available_(available) {}
    bool available() const override { return available_; }
    QCoro::Task<Json> request(std::string, std::optional<Json>) override {
        throw veltrano::BridgeUnavailable("scripted state");
        co_return Json();
    }
    QCoro::Task<> close() override { co_return; }

private:
    bool available_;
};

void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done`, at most `ms` milliseconds; whether it came true.
bool pump_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        pump(20);
    }
    return true;
}

template <typename T>
void take(const Json& state, const char* key, T& target) {
    if (state.contains(key)) target = state.at(key).get<T>();
}

void apply_state(VeltranoUI& ui, const Json& state) {
    veltrano::ClientState& s = ui.state;
    take(state, "tab", s.active_tab);
    // The backend's answers, as the controller reads them when they arrive.
    if (state.contains("status")) s.status = veltrano::read_status(state["status"]);
    if (state.contains("settings")) s.settings = veltrano::read_settings(state["settings"]);
    if (state.contains("latest")) s.latest = veltrano::read_release(state["latest"]);
    if (state.contains("previous")) s.previous = veltrano::read_release(state["previous"]);
    if (state.contains("client_latest")) s.client_latest = veltrano::read_client_release(state["client_latest"]);
    take(state, "selected_game", s.selected_game);
    take(state, "notice", s.notice);
    take(state, "notice_error", s.notice_error);
    take(state, "busy", s.busy);
    take(state, "closing", s.closing);
    take(state, "patch_armed", s.patch_armed);
    take(state, "downgrade_armed", s.downgrade_armed);
    take(state, "patch_running", s.patch_running);
    take(state, "downgrade_running", s.downgrade_running);
    take(state, "last_patch_result", s.last_patch_result);
    take(state, "last_patch_ok", s.last_patch_ok);
    take(state, "last_patch_for", s.last_patch_for);
    take(state, "settings_for", s.settings_for);
    take(state, "client_armed", s.client_armed);
    take(state, "client_running", s.client_running);
    take(state, "client_staged", s.client_staged);
    take(state, "last_client_result", s.last_client_result);
    take(state, "last_client_ok", s.last_client_ok);
    if (state.contains("games")) {
        s.games.clear();
        for (const Json& g : state["games"]) s.games.push_back({g.value("name", ""), g.value("path", "")});
    }
    if (state.contains("identity_text")) ui.identity.set_text(state["identity_text"].get<std::string>());
    if (state.contains("password_text")) ui.password.set_text(state["password_text"].get<std::string>());
    if (state.contains("remember")) ui.remember.set_checked(state["remember"].get<bool>());
}

QCoro::Task<> run_action(VeltranoUI& ui, const QString& action, const Json& demo_account) {
    using Action = QCoro::Task<> (VeltranoUI::*)();
    const std::map<QString, Action> actions{
        {"sign_in", &VeltranoUI::sign_in}, {"sign_out", &VeltranoUI::sign_out},
        {"discover_games", &VeltranoUI::discover_games}, {"check_latest", &VeltranoUI::check_latest},
        {"check_previous", &VeltranoUI::check_previous}, {"apply_patch", &VeltranoUI::apply_patch},
        {"apply_downgrade", &VeltranoUI::apply_downgrade}, {"refresh_settings", &VeltranoUI::refresh_settings},
        {"check_client", &VeltranoUI::check_client}, {"apply_client_update", &VeltranoUI::apply_client_update}};
    const auto found = actions.find(action);
    if (found == actions.end()) {
        std::fprintf(stderr, "unknown action %s\n", qPrintable(action));
        co_return;
    }
    if (action == "sign_in") {
        ui.identity.set_text(demo_account.value("identity", ""));
        ui.password.set_text(demo_account.value("password", ""));
    }
    co_await (ui.*(found->second))();
}

struct Options {
    QString out = QStringLiteral(".");
    QString name = QStringLiteral("screen");
    QList<int> tabs{0, 1, 2, 3, 4};
    QStringList layouts{QStringLiteral("wide"), QStringLiteral("narrow")};
    QString state_file;
    bool sim = false;
    QStringList actions;
    QStringList steps;
    QSize screen{3840, 2400};
    double scale = 1;
};

std::optional<Options> parse(const QStringList& words) {
    Options options;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        const bool has_value = i + 1 < words.size();
        if (word == "--sim") options.sim = true;
        else if (word == "--out" && has_value) options.out = words[++i];
        else if (word == "--name" && has_value) options.name = words[++i];
        else if (word == "--state" && has_value) options.state_file = words[++i];
        else if (word == "--do" && has_value) options.actions = words[++i].split(',', Qt::SkipEmptyParts);
        else if (word == "--steps" && has_value) options.steps = words[++i].split(',', Qt::SkipEmptyParts);
        else if (word == "--layouts" && has_value) options.layouts = words[++i].split(',', Qt::SkipEmptyParts);
        else if (word == "--scale" && has_value) options.scale = words[++i].toDouble();
        else if (word == "--screen" && has_value) {
            const QStringList sides = words[++i].split('x');
            if (sides.size() != 2) return std::nullopt;
            options.screen = QSize(sides[0].toInt(), sides[1].toInt());
        } else if (word == "--tabs" && has_value) {
            options.tabs.clear();
            for (const QString& tab : words[++i].split(',', Qt::SkipEmptyParts)) options.tabs << tab.toInt();
        } else {
            return std::nullopt;
        }
    }
    if (options.sim == !options.state_file.isEmpty()) return std::nullopt;
    if (options.scale < 1 || options.scale > 4 || options.screen.isEmpty() || options.layouts.isEmpty()) return std::nullopt;
    for (const QString& layout : options.layouts) {
        if (!kLayouts.count(layout)) return std::nullopt;
    }
    return options;
}

Json read_json_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Json::object();
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// The shown widget that assistive technology calls `name`; controls before plain texts.
QWidget* named(QWidget* window, const QString& name) {
    QWidget* text = nullptr;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // A combo box on Linux reports its current text as its name; its own name still counts.
        if (!face || (face->text(QAccessible::Name) != name && widget->accessibleName() != name)) continue;
        if (face->role() != QAccessible::StaticText) return widget;
        if (!text) text = widget;
    }
    return text;
}

// The window with whatever popup is open over it.
QPixmap grab_with_popups(QWidget* window) {
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !(top->windowType() == Qt::Popup)) continue;
        painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    return shot;
}

void send_key(int key) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void send_click(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void scroll_to(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget, 0, 16);
            return;
        }
    }
}

// The accessible tree under `face`, one line per shown element.
void write_tree(QAccessibleInterface* face, int depth, QTextStream& out) {
    if (!face || face->state().invisible) return;
    const QAccessible::State state = face->state();
    QStringList marks;
    if (state.focusable) marks << "focusable";
    if (state.focused) marks << "focused";
    if (state.selected) marks << "selected";
    if (state.checked) marks << "checked";
    if (state.disabled) marks << "disabled";
    if (state.busy) marks << "busy";
    const QString value = face->text(QAccessible::Value);
    const QString description = face->text(QAccessible::Description);
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(face->role());
    out << QString(depth * 2, ' ') << (role ? role : "?") << " \"" << face->text(QAccessible::Name) << '"';
    if (!value.isEmpty()) out << " value \"" << value << '"';
    if (!description.isEmpty()) out << " description \"" << description << '"';
    if (!marks.isEmpty()) out << " [" << marks.join(' ') << ']';
    out << '\n';
    for (int i = 0; i < face->childCount(); ++i) write_tree(face->child(i), depth + 1, out);
}

// Runs one step; false when it could not (the control is missing, a wait ran out).
bool run_step(VeltranoUI& ui, QWidget* window, const QString& step, const Options& options, int* status) {
    const QString verb = step.section(':', 0, 0);
    const QString arg = step.section(':', 1);
    const std::map<QString, int> keys{{"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab}, {"Return", Qt::Key_Return},
                                      {"Space", Qt::Key_Space},   {"Escape", Qt::Key_Escape},   {"Up", Qt::Key_Up},
                                      {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},       {"Right", Qt::Key_Right}};
    if (verb == "shot") {
        const QString file = QDir(options.out).filePath(QStringLiteral("%1-%2.png").arg(options.name, arg));
        if (!grab_with_popups(window).save(file)) *status = 1;
        std::printf("%s\n", qPrintable(file));
        return true;
    }
    if (verb == "tree") {
        QFile file(QDir(options.out).filePath(QStringLiteral("%1-%2.txt").arg(options.name, arg)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *status = 1;
            return true;
        }
        QTextStream out(&file);
        write_tree(QAccessible::queryAccessibleInterface(window), 0, out);
        std::printf("%s\n", qPrintable(file.fileName()));
        return true;
    }
    if (verb == "tab") {
        ui.switch_to(arg.toInt());
        return true;
    }
    if (verb == "key") {
        const auto key = keys.find(arg);
        if (key == keys.end()) return false;
        send_key(key->second);
        return true;
    }
    if (verb == "wait") {
        if (arg == "idle") return pump_until([&] { return !ui.state.busy; }, 30000);
        if (arg == "running") {
            return pump_until([&] { return ui.state.patch_running || ui.state.downgrade_running || ui.state.client_running; }, 30000);
        }
        pump(arg.toInt());
        return true;
    }
    QWidget* target = named(window, arg);
    if (!target) return false;
    if (verb == "click") {
        send_click(target);
    } else if (verb == "press") {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        target->setFocus(Qt::TabFocusReason);
        send_key(Qt::Key_Return);
    } else if (verb == "focus") {
        // As Tab would: the window then shows where the keyboard is, and the control is in view.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        target->setFocus(Qt::TabFocusReason);
        scroll_to(target);
    } else if (verb == "hover") {
        QCursor::setPos(target->mapToGlobal(target->rect().center()));
    } else if (verb == "scroll") {
        scroll_to(target);
    } else if (verb == "open") {
        auto* combo = qobject_cast<QComboBox*>(target);
        if (!combo) return false;
        combo->showPopup();
    } else {
        return false;
    }
    return true;
}

QCoro::Task<> shoot(Options options, int* status) {
    veltrano::ui::qt::QtPage page;
    page.show();
    // Focus and keys only reach an active window.
    page.window()->activateWindow();
    pump_until([&] { return QApplication::activeWindow() == page.window(); }, 2000);
    std::unique_ptr<VeltranoUI> ui;
    if (options.sim) {
        ui = std::make_unique<VeltranoUI>(page, veltrano::Platform::windows);
        co_await ui->bootstrap();
        // The demo account is the stand-in backend's own configuration, wherever it reads it from.
        const QString config = qEnvironmentVariableIsEmpty("VELTRANO_SIM_CONFIG")
                                   ? QDir(QCoreApplication::applicationDirPath()).filePath("veltrano-sim.json")
                                   : qEnvironmentVariable("VELTRANO_SIM_CONFIG");
        const Json account = read_json_file(config);
        for (const QString& action : options.actions) co_await run_action(*ui, action, account);
    } else {
        const Json state = read_json_file(options.state_file);
        const auto platform = state.value("platform", std::string("windows")) == "other" ? veltrano::Platform::other
                                                                                         : veltrano::Platform::windows;
        ui = std::make_unique<VeltranoUI>(page, platform, std::make_unique<ScriptedBridge>(state.value("available", true)));
        apply_state(*ui, state);
    }

    QDir().mkpath(options.out);
    const auto fit = [&](const Layout& layout) {
        if (layout.width > 0) page.window()->resize(layout.width, layout.height);
        pump(50);
    };
    if (!options.steps.isEmpty()) {
        fit(kLayouts.at(options.layouts.front()));
        if (!options.tabs.isEmpty()) {
            ui->state.active_tab = std::clamp(options.tabs.front(), 0, 4);
            ui->render();
        }
        pump(80);
        for (const QString& step : options.steps) {
            if (!run_step(*ui, page.window(), step, options, status)) {
                std::fprintf(stderr, "step %s failed\n", qPrintable(step));
                *status = 1;
            }
            pump(80);
        }
    } else {
        for (const QString& layout_name : options.layouts) {
            const Layout& layout = kLayouts.at(layout_name);
            fit(layout);
            for (int tab : options.tabs) {
                if (tab < 0 || tab > 4) continue;
                // Shown as they are: switching screens would clear the notice and the confirmations.
                ui->state.active_tab = tab;
                ui->render();
                pump(80);
                const QString file =
                    QDir(options.out).filePath(QStringLiteral("%1-%2-%3.png").arg(options.name, kScreenNames[tab], layout.name));
                if (!page.window()->grab().save(file)) *status = 1;
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    co_await ui->shutdown();
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList words;
    for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    const auto options = parse(words);
    if (!options) {
        std::fputs("usage: veltrano-screenshot --out DIR [--name NAME] [--tabs 0,1,...] [--layouts wide,narrow,tall,narrow-tall,default]\n"
                   "                           [--screen WIDTHxHEIGHT] [--scale FACTOR] [--steps STEP,...]\n"
                   "                           (--state FILE.json | --sim [--do ACTION,...])\n",
                   stderr);
        return 2;
    }
    // Screens of the stand-in start from a fresh demo, never from the user's lasting one.
    QTemporaryDir sim_state;
    if (options->sim && qEnvironmentVariableIsEmpty("VELTRANO_SIM_STATE")) {
        qputenv("VELTRANO_SIM_STATE", sim_state.path().toLocal8Bit());
    }
    // One virtual screen of the size asked for, scaled as Windows scales a display: by its logical DPI.
    QTemporaryDir screen_dir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = screen_dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(options->screen.width())
                           .arg(options->screen.height())
                           .arg(qRound(96 * options->scale))
                           .toUtf8());
            file.close();
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrano::ui::qt::load_fonts();
    int status = 0;
    QTimer::singleShot(0, [&] { shoot(*options, &status); });
    QApplication::exec();
    return status;
}
