// veltrano-screenshot: renders screens of the client, in the wide and the narrow layout, to PNG
// files, from a scripted client state or against the stand-in backend.
//
//   veltrano-screenshot --out DIR [--name NAME] [--tabs 0,1,2,3,4] [--layouts wide,narrow,tall]
//                       (--state FILE.json | --sim [--do ACTION,ACTION...])
//
// A state file holds client-state fields to set before rendering, by their names: "tab", "status",
// "settings", "latest", "previous", "games" ([{"name", "path"}]), "selected_game", "notice",
// "notice_error", "busy", the armed, running and result fields, "client_latest", "client_staged",
// "identity_text", "password_text", "remember"; plus "available" (default true) and "platform"
// ("windows" or "other"). Against the stand-in backend the client starts as usual, then runs the
// listed actions in order: sign_in (with the demo account from the backend's veltrano-sim.json, or
// the file VELTRANO_SIM_CONFIG names), sign_out,
// discover_games, check_latest, check_previous, apply_patch, apply_downgrade, refresh_settings,
// check_client, apply_client_update. Each screen is written as NAME-SCREEN-LAYOUT.png.

#include "controller/veltrano_ui.hpp"
#include "native_bridge/failures.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "ui/qt/qt_page.hpp"
#include "ui/qt/run_window.hpp"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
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
    {"narrow-tall", {"narrow-tall", 420, 2600}}};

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
    take(state, "patch_armed", s.patch_armed);
    take(state, "downgrade_armed", s.downgrade_armed);
    take(state, "patch_running", s.patch_running);
    take(state, "downgrade_running", s.downgrade_running);
    take(state, "last_patch_result", s.last_patch_result);
    take(state, "last_patch_ok", s.last_patch_ok);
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
        else if (word == "--layouts" && has_value) options.layouts = words[++i].split(',', Qt::SkipEmptyParts);
        else if (word == "--tabs" && has_value) {
            options.tabs.clear();
            for (const QString& tab : words[++i].split(',', Qt::SkipEmptyParts)) options.tabs << tab.toInt();
        } else {
            return std::nullopt;
        }
    }
    if (options.sim == !options.state_file.isEmpty()) return std::nullopt;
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

QCoro::Task<> shoot(Options options, int* status) {
    veltrano::ui::qt::QtPage page;
    page.show();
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
    for (const QString& layout_name : options.layouts) {
        const Layout& layout = kLayouts.at(layout_name);
        page.window()->resize(layout.width, layout.height);
        pump(50);
        for (int tab : options.tabs) {
            if (tab < 0 || tab > 4) continue;
            // Shown as they are: switching screens would clear the notice and the confirmations.
            ui->state.active_tab = tab;
            ui->render();
            pump(80);
            const QString file = QDir(options.out).filePath(QStringLiteral("%1-%2-%3.png").arg(options.name, kScreenNames[tab], layout.name));
            if (!page.window()->grab().save(file)) *status = 1;
            std::printf("%s\n", qPrintable(file));
        }
    }
    co_await ui->shutdown();
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrano::ui::qt::load_fonts();
    const auto options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fputs("usage: veltrano-screenshot --out DIR [--name NAME] [--tabs 0,1,...] [--layouts wide,narrow,tall,narrow-tall]\n"
                   "                           (--state FILE.json | --sim [--do ACTION,...])\n",
                   stderr);
        return 2;
    }
    int status = 0;
    QTimer::singleShot(0, [&] { shoot(*options, &status); });
    QApplication::exec();
    return status;
}
