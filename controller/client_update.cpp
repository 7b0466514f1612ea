#include "controller/veltrano_ui.hpp"

#include "native_bridge/backend_process.hpp"

#include <QCoreApplication>

#include <exception>

namespace veltrano {

QCoro::Task<> VeltranoUI::toggle_auto(bool enabled) {
    Json args = Json::object();
    args["enabled"] = enabled;
    auto data = co_await _execute("set-auto", std::move(args));
    if (!data) {
        render();  // the switch shows the stored position again
        co_return;
    }
    if (!settings.is_object()) settings = Json::object();
    settings["auto_update"] = enabled;
    inform("자동 업데이트 설정이 저장되었습니다.");
}

QCoro::Task<> VeltranoUI::check_client() {
    if (!available()) {
        inform("Windows 네이티브 엔진이 연결되지 않아 클라이언트 업데이트를 확인할 수 없습니다.", true);
        co_return;
    }
    auto data = co_await _execute("client-latest");
    if (!data) co_return;
    client_latest = std::move(*data);
    client_armed = false;

    const Json& available_flag = field(client_latest, "available");
    const Json& version = field(client_latest, "version");
    if (is_false(available_flag)) {
        inform("조회 완료: 운영 서버에 서명된 클라이언트 업데이트가 아직 게시되지 않았습니다.", true);
    } else if (is_true(available_flag) && is_set(version)) {
        const Json& current = field(client_latest, "current");
        const std::string current_text = is_set(current) ? display_text(current) : std::string("?");
        // Equal only when the version is a text identical to the current one.
        if (version.is_string() && version.get<std::string>() == current_text) {
            inform("클라이언트가 이미 최신 버전(" + current_text + ")입니다.");
        } else {
            inform("서명된 클라이언트 업데이트 " + display_text(version) + " 확인 완료 (현재 " + current_text + ").");
        }
    } else {
        inform("서버의 클라이언트 정보가 비어 있거나 올바르지 않습니다.", true);
    }
}

QCoro::Task<> VeltranoUI::apply_client_update() {
    if (busy) co_return;
    if (!available()) {
        inform("Windows 네이티브 엔진을 찾을 수 없습니다.", true);
        co_return;
    }
    const Json& version = field(client_latest, "version");
    if (!is_true(field(client_latest, "available")) || !is_set(version)) {
        inform("클라이언트 업데이트를 먼저 확인해야 합니다.", true);
        co_return;
    }
    // Compared as JSON values; an absent `current` never equals a set version.
    if (has_key(client_latest, "current") && version == field(client_latest, "current")) {
        inform("이미 최신 클라이언트입니다.", true);
        co_return;
    }
    if (!client_armed) {
        client_armed = true;
        last_client_result.clear();
        render();
        co_return;
    }

    client_armed = false;
    client_running = true;
    last_client_result.clear();
    render();

    Json args = Json::object();
    args["confirmed"] = true;
    std::optional<Json> data;
    std::exception_ptr escaped;
    try {
        data = co_await _execute("client-update", std::move(args));
    } catch (...) {
        escaped = std::current_exception();
    }
    client_running = false;
    render();
    if (escaped) std::rethrow_exception(escaped);

    if (data && is_set(field(*data, "staged"))) {
        const Json& staged_version = field(*data, "version");
        client_staged = display_text(is_set(staged_version) ? staged_version : field(client_latest, "version"));
        last_client_result = "✓ " + client_staged + " 검증 완료 — 아래 버튼으로 재시작하면 스텔스 설치 후 자동 실행됩니다.";
        last_client_ok = true;
        notice.clear();
        notice_error = false;
    } else if (data) {
        last_client_result = std::string("✗ 클라이언트 업데이트 실패 — ") + CHECK_ENGINE_RESPONSE;
        last_client_ok = false;
        notice.clear();
        notice_error = false;
    } else {
        last_client_result = "✗ 클라이언트 업데이트 실패 — " + (notice.empty() ? std::string(CHECK_ENGINE_RESPONSE) : notice);
        last_client_ok = false;
    }
    render();
}

QCoro::Task<> VeltranoUI::restart_client_update() {
    if (busy || client_staged.empty()) co_return;
    Json args = Json::object();
    args["confirmed"] = true;
    args["parent_pid"] = static_cast<std::int64_t>(QCoreApplication::applicationPid());
    auto data = co_await _execute("client-restart", std::move(args));

    if (data && is_set(field(*data, "restarting"))) {
        last_client_result = "✓ " + client_staged + " 설치를 위해 재시작합니다...";
        last_client_ok = true;
        client_staged.clear();
        render();
        // The backend installs once this client has gone; end it now, outside the bridge's lock.
        try {
            if (BackendProcess* process = bridge->process(); process && process->running()) process->terminate();
        } catch (...) {
        }
        page.close_window();
        co_return;
    }
    if (data) {
        last_client_result = std::string("✗ 재시작 실패 — ") + CHECK_ENGINE_RESPONSE;
        last_client_ok = false;
        notice.clear();
        notice_error = false;
    } else {
        last_client_result = "✗ 재시작 실패 — " + (notice.empty() ? std::string(CHECK_ENGINE_RESPONSE) : notice);
        last_client_ok = false;
    }
    render();
}

}  // namespace veltrano
