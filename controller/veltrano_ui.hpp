#pragma once
// The controller of the window: it holds the client state, runs every backend request through one
// gate, and is the only thing that changes what the window shows. Views are member functions
// defined under views/; they read the state and never write it.

#include "native_bridge/bridge.hpp"
#include "native_bridge/json.hpp"
#include "native_bridge/platform.hpp"
#include "ui/controls.hpp"
#include "ui/node.hpp"
#include "ui/page.hpp"
#include "ui/url_launcher.hpp"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltrano {

// One found installation of the game; `path` is its identity and never empty.
struct GameEntry {
    std::string name;
    std::string path;
    bool operator==(const GameEntry&) const = default;
};

struct InstallAction;

// The notice and hint that send the user to the account screen before patching.
inline constexpr const char* SIGN_IN_FIRST = "계정 센터에서 먼저 로그인하세요.";
// What a failure line says when the backend gave no reason.
inline constexpr const char* CHECK_ENGINE_RESPONSE = "네이티브 엔진 응답을 확인하세요.";

class VeltranoUI {
public:
    // Without a bridge, the one `platform_bridge` chooses for `platform`; without a launcher, the
    // page's own. Sets up the page and renders once; sends no request.
    explicit VeltranoUI(ui::Page& page, Platform platform = host_platform(), std::unique_ptr<Bridge> bridge = nullptr,
                        std::unique_ptr<ui::UrlLauncher> launcher = nullptr);
    VeltranoUI(const VeltranoUI&) = delete;
    VeltranoUI& operator=(const VeltranoUI&) = delete;

    // The client state, in this order.
    ui::Page& page;
    std::unique_ptr<Bridge> bridge;
    bool mobile = false;
    int viewport_height = 720;
    int active_tab = 0;
    Json status = Json::object();
    Json settings = Json::object();
    Json latest = Json::object();
    Json previous = Json::object();
    std::vector<GameEntry> games;
    std::string selected_game;
    std::string notice;
    bool notice_error = false;
    bool busy = false;
    bool patch_armed = false;
    bool downgrade_armed = false;
    bool patch_running = false;
    bool downgrade_running = false;
    std::string last_patch_result;
    bool last_patch_ok = false;
    Json client_latest = Json::object();
    bool client_armed = false;
    bool client_running = false;
    std::string client_staged;
    std::string last_client_result;
    bool last_client_ok = false;
    std::unique_ptr<ui::UrlLauncher> _launcher;
    ui::TextField identity;
    ui::TextField password{true};
    ui::Checkbox remember;

    // Whether the program runs on Windows; decides the bridge and two texts of the shell.
    const Platform platform;

    // The device counts as signed in.
    bool linked() const;

    void inform(std::string message, bool error = false);
    void render();
    void on_resize(const ui::ResizeEvent& e);
    void switch_to(int tab);
    // Escape: an armed confirmation goes back to its first press; nothing starts.
    void cancel_confirmations();
    // The one road to the backend: the response data, or nothing when the request failed or was
    // dropped because another one was running.
    QCoro::Task<std::optional<Json>> _execute(std::string op, std::optional<Json> args = std::nullopt);
    QCoro::Task<> shutdown();

    // Start-up and loaders.
    QCoro::Task<> bootstrap();
    QCoro::Task<> refresh_account();
    QCoro::Task<> refresh_settings();
    QCoro::Task<> discover_games();
    QCoro::Task<> check_latest();
    void select_game(std::optional<std::string> path);

    // Account.
    QCoro::Task<> sign_in();
    QCoro::Task<> sign_out();
    QCoro::Task<> open_portal();

    // Patch and rollback, each confirmed by a second press.
    QCoro::Task<> check_previous();
    QCoro::Task<> apply_patch();
    QCoro::Task<> apply_downgrade();

    // Settings and the client's own update.
    QCoro::Task<> toggle_auto(bool enabled);
    QCoro::Task<> check_client();
    QCoro::Task<> apply_client_update();
    QCoro::Task<> restart_client_update();

    // Views (under views/). They read the state and never write it.
    ui::Node _layout() const;
    ui::Node _brand() const;
    ui::Node _sidebar() const;
    ui::Node _footer() const;
    ui::Node _notice() const;
    ui::Node _offline() const;
    ui::Node _home() const;
    ui::Node _games() const;
    ui::Node _updates() const;
    ui::Node _result_banner() const;
    ui::Node _account() const;
    ui::Node _preferences() const;
    ui::Node _client_result_banner() const;

    // Handlers that views attach to controls. They run later, as user events, never while a view
    // is being built, so they may start actions that change the state.
    std::function<void()> on_press(QCoro::Task<> (VeltranoUI::*action)()) const;
    std::function<void()> on_switch(int tab) const;

private:
    bool available() const { return bridge->available(); }
    // Set once the window closes: an action still running then (a patch that ends during the close)
    // must not start the backend again only for the program to end it.
    bool closing_ = false;
    QCoro::Task<> install(const InstallAction& action);
};

// The entry routine: builds the one controller on the page and runs the start-up sequence.
QCoro::Task<> main(ui::Page& page, Platform platform = host_platform());

}  // namespace veltrano
