#pragma once
// The controller of the window: it owns the bridge, the client state and the three input controls,
// runs every backend request through one gate, and is the only writer of the state. The views are
// free functions of the state and of the intents the controller makes once (under views/).

#include "controller/client_state.hpp"
#include "controller/intents.hpp"
#include "native_bridge/bridge.hpp"
#include "native_bridge/json.hpp"
#include "native_bridge/platform.hpp"
#include "ui/controls.hpp"
#include "ui/node.hpp"
#include "ui/page.hpp"
#include "ui/url_launcher.hpp"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

namespace veltrano {

struct InstallAction;
struct ReleaseQuery;

class VeltranoUI {
public:
    // Without a bridge, the one `platform_bridge` chooses for `platform`; without a launcher, the
    // page's own. Sets up the page and renders once; sends no request.
    explicit VeltranoUI(ui::Page& page, Platform platform = host_platform(), std::unique_ptr<Bridge> bridge = nullptr,
                        std::unique_ptr<ui::UrlLauncher> launcher = nullptr);
    VeltranoUI(const VeltranoUI&) = delete;
    VeltranoUI& operator=(const VeltranoUI&) = delete;

    ui::Page& page;
    std::unique_ptr<Bridge> bridge;
    // Everything the window shows. Only the controller's actions write it.
    ClientState state;
    std::unique_ptr<ui::UrlLauncher> _launcher;
    ui::TextField identity;
    ui::TextField password{true};
    ui::Checkbox remember;

    // The device counts as signed in.
    bool linked() const { return veltrano::linked(state); }

    void inform(std::string message, bool error = false);
    // Draws the window from the state now. Actions call `changed()` instead, which schedules one
    // render for the current turn of the event loop, however many changes the turn makes; only the
    // client restart draws at once, since the window closes before the next turn.
    void render();
    void on_resize(const ui::ResizeEvent& e);
    void switch_to(int tab);
    // Escape: an armed confirmation goes back to its first press; nothing starts.
    void cancel_confirmations();
    // A request through the one gate (`run_request`), for actions that need only its data: the
    // response data, or nothing when the request failed or was dropped because another one was
    // running or the window is closing.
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

    // The handlers the views attach to controls.
    const Intents& intents() const { return intents_; }

    // The window and its screens under the names the client's rules give them (under views/).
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

private:
    // How a request ended: its data, or the failure text the runner showed (empty when the request
    // was dropped).
    struct Outcome {
        std::optional<Json> data;
        std::string failure;
    };
    QCoro::Task<Outcome> run_request(std::string op, std::optional<Json> args);
    // The login request of `sign_in`: whether data came back. The field's password ends here.
    QCoro::Task<bool> log_in(std::string name);
    // The state changed: render once this turn of the event loop has done its work.
    void changed();
    QCoro::Task<> query(const ReleaseQuery& query);
    QCoro::Task<> install(const InstallAction& action);
    Intents make_intents();

    Intents intents_;
    QObject render_context_;  // scheduled renders die with the controller
    bool render_scheduled_ = false;
    bool dirty_ = false;
    std::optional<std::string> session_end_blocked_;  // the reason as last told to the page
    bool identity_shown_hidden_ = false;               // the last render named hidden characters in the identity
};

// The entry routine: builds the one controller on the page and runs the start-up sequence.
QCoro::Task<> main(ui::Page& page, Platform platform = host_platform());

}  // namespace veltrano
