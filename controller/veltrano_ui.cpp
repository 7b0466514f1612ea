#include "veltrano_ui.hpp"

#include "native_bridge/platform_bridge.hpp"
#include "ui/shown_text.hpp"
#include "ui/spawn.hpp"
#include "ui/theme.hpp"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace veltrano {

namespace {

bool is_set_size(std::optional<double> size) { return size && *size != 0; }

// The larger of 420 and the whole part of `height`.
int viewport_for(double height) { return std::max(420, static_cast<int>(std::trunc(height))); }

// Why the session may not end now, where the system shows it (Windows' shutdown screen): the long
// action that a log-off would cut off, by name.
std::optional<std::string> long_action_running(const ClientState& s) {
    if (s.patch_running) return "게임 패치를 설치하는 중입니다";
    if (s.downgrade_running) return "이전 패치로 되돌리는 중입니다";
    if (s.client_running) return "클라이언트 업데이트를 내려받아 검증하는 중입니다";
    return std::nullopt;
}

}  // namespace

VeltranoUI::VeltranoUI(ui::Page& page_, Platform platform, std::unique_ptr<Bridge> bridge_,
                       std::unique_ptr<ui::UrlLauncher> launcher)
    : page(page_), bridge(bridge_ ? std::move(bridge_) : platform_bridge(platform)) {
    state.platform = platform;
    state.bridge_available = bridge->available();
    const double width = is_set_size(page.width()) ? *page.width() : 980.0;
    const double height = is_set_size(page.height()) ? *page.height() : 720.0;
    state.mobile = width < 790;
    state.viewport_height = viewport_for(height);

    _launcher = launcher ? std::move(launcher) : page.create_url_launcher();

    // Decided once: without a backend there is nothing to sign in to for the life of the window.
    identity.set_enabled(state.bridge_available);
    password.set_enabled(state.bridge_available);
    remember.set_enabled(state.bridge_available);
    remember.set_checked(false);
    // Enter in the password field signs in; Enter in the identity field does nothing. Enter on the
    // checkbox signs in as the sign-in button would: not while that button is disabled.
    password.set_on_submit([this] { ui::spawn(sign_in()); });
    // The sign-in form names hidden characters in the identity field: an edit that brings, changes
    // or takes away such text is drawn.
    identity.set_on_edit([this] {
        if (identity_shown_hidden_ || ui::has_hidden_controls(identity.text())) changed();
    });
    remember.set_on_submit([this] {
        if (can_ask(state)) ui::spawn(sign_in());
    });
    intents_ = make_intents();

    page.set_title("VELTRANO · 통합 클라이언트");
    page.set_theme(ui::Theme::dark);
    page.set_background(theme::NAVY);
    page.set_padding(0);
    page.set_spacing(0);
    page.set_on_resize([this](const ui::ResizeEvent& e) { on_resize(e); });
    page.set_on_close([this] { return shutdown(); });
    page.set_on_disconnect([this] { return shutdown(); });
    page.set_on_escape([this] { cancel_confirmations(); });
    page.register_service(*_launcher);

    render();
}

Intents VeltranoUI::make_intents() {
    // Each press starts its action and lets it run; failures that escape are reported by spawn.
    const auto run = [this](QCoro::Task<> (VeltranoUI::*action)()) {
        return [this, action] { ui::spawn((this->*action)()); };
    };
    Intents i;
    i.switch_to = [this](int tab) { switch_to(tab); };
    i.select_game = [this](std::string path) { select_game(std::move(path)); };
    i.toggle_auto = [this](bool on) { ui::spawn(toggle_auto(on)); };
    i.refresh_account = run(&VeltranoUI::refresh_account);
    i.sign_in = run(&VeltranoUI::sign_in);
    i.sign_out = run(&VeltranoUI::sign_out);
    i.open_portal = run(&VeltranoUI::open_portal);
    i.discover_games = run(&VeltranoUI::discover_games);
    i.check_latest = run(&VeltranoUI::check_latest);
    i.check_previous = run(&VeltranoUI::check_previous);
    i.apply_patch = run(&VeltranoUI::apply_patch);
    i.apply_downgrade = run(&VeltranoUI::apply_downgrade);
    i.refresh_settings = run(&VeltranoUI::refresh_settings);
    i.check_client = run(&VeltranoUI::check_client);
    i.apply_client_update = run(&VeltranoUI::apply_client_update);
    i.restart_client_update = run(&VeltranoUI::restart_client_update);
    i.identity = &identity;
    i.password = &password;
    i.remember = &remember;
    return i;
}

void VeltranoUI::inform(std::string message, bool error) {
    state.notice = std::move(message);
    state.notice_error = error;
    changed();
}

void VeltranoUI::changed() {
    // A log-off would cut a patch, a rollback or a client update off: the page learns at once, not
    // at the next render, when one starts and when it has ended. It shows the run outside the
    // window too, and its end asks for the user, who may be elsewhere after minutes of waiting.
    std::optional<std::string> reason = long_action_running(state);
    if (reason != session_end_blocked_) {
        const bool was_running = session_end_blocked_.has_value();
        session_end_blocked_ = reason;
        page.set_session_end_blocked(std::move(reason));
        if (was_running != session_end_blocked_.has_value()) {
            page.set_long_action_running(!was_running);
            if (was_running) page.request_attention();
        }
    }

    dirty_ = true;
    if (render_scheduled_) return;
    render_scheduled_ = true;
    QMetaObject::invokeMethod(
        &render_context_,
        [this] {
            render_scheduled_ = false;
            if (dirty_) render();
        },
        Qt::QueuedConnection);
}

void VeltranoUI::render() {
    dirty_ = false;
    identity_shown_hidden_ = ui::has_hidden_controls(identity.text());
    // The tree is built before the page is emptied, so a failing build leaves the window as it was.
    ui::Node tree = _layout();
    page.replace_content(std::move(tree));
    page.update();
}

void VeltranoUI::on_resize(const ui::ResizeEvent& e) {
    const double width = is_set_size(e.width) ? *e.width : is_set_size(page.width()) ? *page.width() : 980.0;
    const std::optional<double> height = is_set_size(e.height) ? e.height : page.height();
    const bool narrow = width < 790;
    const int viewport = is_set_size(height) ? viewport_for(*height) : state.viewport_height;
    if (narrow == state.mobile && viewport == state.viewport_height) return;
    state.mobile = narrow;
    state.viewport_height = viewport;
    changed();
}

void VeltranoUI::switch_to(int tab) {
    if (tab < 0 || tab > 4) return;
    state.active_tab = tab;
    state.patch_armed = false;
    state.downgrade_armed = false;
    state.client_armed = false;
    // Closing waits for the action in flight; the notice that says so stays until the window goes.
    if (!state.closing) state.notice.clear();
    page.start_new_screen();
    changed();
}

void VeltranoUI::cancel_confirmations() {
    if (!state.patch_armed && !state.downgrade_armed && !state.client_armed) return;
    state.patch_armed = false;
    state.downgrade_armed = false;
    state.client_armed = false;
    changed();
}

QCoro::Task<> VeltranoUI::shutdown() {
    if (!state.closing) {
        // An action still running (a patch that ends during the close) must not start the backend
        // again only for the program to end it; the request in flight is never cut off.
        state.closing = true;
        if (state.busy) {
            state.notice = "작업이 끝나면 창을 닫습니다.";
            state.notice_error = false;
        }
        changed();
    }
    co_await bridge->close();
}

QCoro::Task<> main(ui::Page& page, Platform platform) {
    auto controller = std::make_shared<VeltranoUI>(page, platform);
    page.keep_alive(controller);
    co_await controller->bootstrap();
}

}  // namespace veltrano
