#include "controller/game_entries.hpp"
#include "controller/release_record.hpp"
#include "controller/veltrano_ui.hpp"

#include <QString>

#include <algorithm>

namespace veltrano {

namespace {

bool only_blanks(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

}  // namespace

QCoro::Task<> VeltranoUI::bootstrap() {
    if (!available()) co_return;
    // Strictly one after the other; each step handles its own failure and the next one runs.
    co_await refresh_account();
    co_await refresh_settings();
    co_await discover_games();
    co_await check_latest();
}

QCoro::Task<> VeltranoUI::refresh_account() {
    auto data = co_await _execute("status");
    if (!data) co_return;
    status = std::move(*data);
    const Json& remembered = field(status, "remembered_identity");
    // Never replaces what the user typed, and never unticks the box.
    if (remembered.is_string() && !remembered.get_ref<const std::string&>().empty() && only_blanks(identity.text())) {
        identity.set_text(remembered.get<std::string>());
        remember.set_checked(true);
    }
    render();
}

QCoro::Task<> VeltranoUI::refresh_settings() {
    auto data = co_await _execute("settings");
    if (!data) co_return;
    settings = std::move(*data);
    render();
}

QCoro::Task<> VeltranoUI::discover_games() {
    auto data = co_await _execute("discover");
    if (!data) co_return;
    games = game_entries_from(*data);
    const bool still_there = std::any_of(games.begin(), games.end(),
                                         [this](const GameEntry& entry) { return entry.path == selected_game; });
    if (!still_there) selected_game = games.empty() ? std::string() : games.front().path;
    patch_armed = false;
    render();
}

void VeltranoUI::select_game(std::optional<std::string> path) {
    const bool known = path && std::any_of(games.begin(), games.end(),
                                           [&](const GameEntry& entry) { return entry.path == *path; });
    selected_game = known ? *path : std::string();
    patch_armed = false;
    render();
}

QCoro::Task<> VeltranoUI::check_latest() {
    if (!available()) {
        inform("Windows 네이티브 엔진이 연결되지 않아 최신 패치를 확인할 수 없습니다.", true);
        co_return;
    }
    auto data = co_await _execute("latest");
    if (!data) co_return;
    latest = std::move(*data);
    patch_armed = false;
    const Json& available_flag = field(latest, "available");
    if (is_false(available_flag)) {
        inform("조회 완료: 운영 서버에 서명된 Windows 패치가 아직 게시되지 않았습니다. 업데이트를 설치할 수 없습니다.", true);
    } else if (is_true(available_flag) && has_release_version(latest)) {
        inform("서명된 Windows 패치 " + release_version(latest) + " 확인 완료.");
    } else {
        inform("서버의 패치 정보가 비어 있거나 올바르지 않습니다. 운영 배포 상태를 확인하세요.", true);
    }
}

}  // namespace veltrano
