/*
 * Stores the auto-update switch through the backend and takes a client update from check to
 * restart. apply_client_update arms on one call and sends the request on a later one; a staged
 * answer puts the version in state.client_staged. restart_client_update does nothing until that
 * text is filled, then asks the backend to restart and closes the window. Outcomes land in state,
 * which the views read.
 */
#include "controller/scope_exit.hpp"
#include "controller/veltrano_ui.hpp"

#include <QCoreApplication>

namespace veltrano {

QCoro::Task<> VeltranoUI::toggle_auto(bool enabled) {
    Json args = Json::object();
    args["enabled"] = enabled;
    auto data = co_await _execute("set-auto", std::move(args));
    // The stored setting changes only after an answer arrives, so a failed request leaves the old
    // value for the redraw.
    if (!data) {
        changed();  // the switch shows the stored position again
        co_return;
    }
    state.settings.auto_update = enabled;
    inform("자동 업데이트 설정이 저장되었습니다.");
}

QCoro::Task<> VeltranoUI::apply_client_update() {
    // A reference, not a copy: reads after the co_await below see whatever state.client_latest
    // holds by then.
    const ClientRelease& client = state.client_latest;
    if (state.busy || state.closing) co_return;
    if (!state.bridge_available) {
        inform("Windows 네이티브 엔진을 찾을 수 없습니다.", true);
        co_return;
    }
    if (client.available != Flag::yes || !client.version) {
        inform("클라이언트 업데이트를 먼저 확인해야 합니다.", true);
        co_return;
    }
    if (client.version_equals_current) {
        inform("이미 최신 클라이언트입니다.", true);
        co_return;
    }
    // The first call that passes the checks only arms and asks for a redraw; the request needs
    // another call while client_armed is still set.
    if (!state.client_armed) {
        state.client_armed = true;
        state.last_client_result.clear();
        changed();
        co_return;
    }

    state.client_armed = false;
    state.last_client_result.clear();
    Json args = Json::object();
    args["confirmed"] = true;
    Outcome outcome;
    {
        // The inner block ends client_running before the result is worked out, and also if the
        // request throws.
        state.client_running = true;
        ScopeExit stop([this] {
            state.client_running = false;
            changed();
        });
        outcome = co_await run_request("client-update", std::move(args));
    }

    const StagedClientUpdate update = outcome.data ? read_staged_client_update(*outcome.data) : StagedClientUpdate{};
    if (update.staged) {
        // With no version in the answer, the checked one is used: an empty answer version and a
        // checked "1.2" give "1.2".
        state.client_staged = update.version.value_or(client.version.value_or(std::string()));
        state.last_client_result =
            "✓ " + state.client_staged + " 검증 완료 — 아래 버튼으로 재시작하면 스텔스 설치 후 자동 실행됩니다.";
        state.last_client_ok = true;
        state.notice.clear();
        state.notice_error = false;
    } else if (outcome.data) {
        state.last_client_result = std::string("✗ 클라이언트 업데이트 실패 — ") + CHECK_ENGINE_RESPONSE;
        state.last_client_ok = false;
        state.notice.clear();
        state.notice_error = false;
    } else {
        // Without an answer the notice stays as it is, unlike in the two branches above.
        state.last_client_result = "✗ 클라이언트 업데이트 실패 — " +
                                   (outcome.failure.empty() ? std::string(CHECK_ENGINE_RESPONSE) : outcome.failure);
        state.last_client_ok = false;
    }
    changed();
}

QCoro::Task<> VeltranoUI::restart_client_update() {
    if (state.busy || state.closing || state.client_staged.empty()) co_return;
    Json args = Json::object();
    args["confirmed"] = true;
    args["parent_pid"] = static_cast<std::int64_t>(QCoreApplication::applicationPid());
    const Outcome outcome = co_await run_request("client-restart", std::move(args));

    if (outcome.data && read_client_restart(*outcome.data).restarting) {
        state.last_client_result = "✓ " + state.client_staged + " 설치를 위해 재시작합니다...";
        state.last_client_ok = true;
        // Cleared only after the line above has used it; from here another call stops at the first
        // check.
        state.client_staged.clear();
        // Drawn now: the window closes before the next turn of the event loop.
        render();
        // The backend installs once this client has gone; end it now, outside the bridge's lock.
        bridge->end_now();
        page.close_window();
        co_return;
    }
    // Both failure branches keep client_staged, so the restart can be tried again without staging
    // anew.
    if (outcome.data) {
        state.last_client_result = std::string("✗ 재시작 실패 — ") + CHECK_ENGINE_RESPONSE;
        state.last_client_ok = false;
        state.notice.clear();
        state.notice_error = false;
    } else {
        state.last_client_result =
            "✗ 재시작 실패 — " + (outcome.failure.empty() ? std::string(CHECK_ENGINE_RESPONSE) : outcome.failure);
        state.last_client_ok = false;
    }
    changed();
}

}  // namespace veltrano
