/*
 * Builds the settings screen: the automatic update switch, the last client update result if there
 * is one, the client update panel and the connection details. The update panel follows the state
 * through check, first press, confirming press, running and staged; client_hint() puts the current
 * step into words and progress_action() gives the button its matching shape. Nothing is remembered
 * here, so each step shows only once ClientState has changed.
 */
#include "controller/endpoints.hpp"
#include "views/builders.hpp"
#include "views/result_banner.hpp"
#include "views/screens.hpp"

namespace veltrano::views {

namespace {

// A tile as wide as its content rather than a grid column.
ui::Node content_wide(ui::Node tile) {
    // key_value() gives its tile column spans meant for a responsive row; this one goes into a
    // plain row instead.
    tile.columns.clear();
    return ui::row({std::move(tile)});
}

// The first match wins, so the order is the priority: a running update hides a staged one, and a
// staged one hides the version check. `client_up_to_date` may be true only when client.current is
// set, because it is dereferenced without a check.
std::string client_hint(const ClientState& s, bool client_up_to_date) {
    const ClientRelease& client = s.client_latest;
    if (s.client_running) return "클라이언트 업데이트를 다운로드·검증 중입니다. 완료될 때까지 기다리세요.";
    if (!s.client_staged.empty()) return s.client_staged + " 설치 파일 검증 완료. 재시작하면 스텔스 설치 후 자동 실행됩니다.";
    if (client_up_to_date) return "이미 최신 클라이언트(" + *client.current + ")입니다.";
    if (client.available == Flag::yes && !s.client_armed) return "업데이트 확인 후 재시작 설치를 누르면 최종 확인 단계로 진행합니다.";
    if (client.available == Flag::yes) return "최종 확인을 누르면 설치 파일을 검증하고 재시작합니다.";
    if (client.available == Flag::no) return "운영 서버에 서명된 클라이언트 업데이트가 없습니다.";
    return "먼저 클라이언트 업데이트를 확인하세요.";
}

}  // namespace

ui::Node client_result_banner(const ClientState& s) { return result_banner(s.last_client_result, s.last_client_ok); }

ui::Node preferences(const ClientState& s, const Intents& i) {
    const ClientRelease& client = s.client_latest;
    // A known version wins. Without one, Flag::no reads as nothing published, and any other flag
    // as not looked up yet.
    const std::string client_available =
        client.version.value_or(client.available == Flag::no ? "게시 없음" : "조회 전");
    // Equal versions count only once the check has answered yes; until then the tile stays white
    // and the hint does not claim the client is current.
    const bool client_up_to_date = client.available == Flag::yes && up_to_date(client.current, client.version);
    const bool idle = can_ask(s);

    std::vector<ui::Node> blocks;
    if (!s.bridge_available) blocks.push_back(offline(s));

    // The switch shows the stored setting; it moves only once the backend has stored a change.
    ui::Node automatic;
    automatic.kind = ui::Kind::switch_toggle;
    automatic.label = "게임 종료 후 자동 업데이트 사용";
    automatic.on = s.settings.auto_update;
    automatic.active_color = theme::CYAN;
    automatic.disabled = !idle;
    automatic.on_toggle = i.toggle_auto;
    blocks.push_back(panel({txt("자동 업데이트", 18, theme::WHITE, true),
                            txt("사용자가 켠 경우에만 자동 설치를 허용합니다. 게임 패치는 게임 종료 후 자동 설치되고, 설치 폴더는 "
                                "자동 탐색됩니다. 클라이언트 본체는 백그라운드에서 검증 후 재시작 확인을 요청합니다.",
                                12, theme::MUTED),
                            std::move(automatic),
                            action("설정 다시 불러오기", i.refresh_settings, {.icon = "REFRESH", .disabled = !idle})}));

    // An empty result line means there is nothing to report, so no banner is built.
    if (!s.last_client_result.empty()) blocks.push_back(client_result_banner(s));

    // While client_running holds, progress_action() shows its spinner row and does not look at
    // `.blocked`. Otherwise `.blocked` closes the button for another busy action, for closing, or
    // when no update is known to be available. With busy set by a patch and available at yes, for
    // example, it is shown disabled. A non-empty `.armed` swaps in the confirming label for the
    // second press.
    std::vector<ui::Node> update{
        txt("VELTRANO 클라이언트 업데이트", 18, theme::WHITE, true),
        txt("서명된 설치 파일로 현재 설치 폴더에 스텔스 설치한 뒤 자동 재실행합니다.", 12, theme::MUTED),
        ui::responsive_row({key_value("현재 클라이언트", client.current.value_or("확인 전"), theme::CYAN),
                            key_value("사용 가능 버전", client_available, client_up_to_date ? theme::GREEN : theme::WHITE)},
                           10, 10),
        action("클라이언트 업데이트 확인", i.check_client, {.icon = "REFRESH", .disabled = !idle}),
        progress_action({.label = "업데이트 후 재시작 설치",
                         .callback = i.apply_client_update,
                         .icon = "SYSTEM_UPDATE",
                         .running = s.client_running,
                         .armed = s.client_armed ? "재시작 설치 최종 확인 · 실행" : "",
                         .blocked = (s.busy && !s.client_running) || s.closing || client.available != Flag::yes})};
    // Staging adds this button below the update button rather than replacing it. It depends on
    // busy and closing, not on can_ask().
    if (!s.client_staged.empty()) {
        update.push_back(action("지금 재시작하고 설치", i.restart_client_update,
                                {.icon = "RESTART_ALT", .primary = true, .disabled = s.busy || s.closing}));
    }
    update.push_back(txt(client_hint(s, client_up_to_date), 12, theme::AMBER));
    blocks.push_back(panel(std::move(update)));

    blocks.push_back(panel({txt("연결 정보", 18, theme::WHITE, true), content_wide(key_value("보안 인증 서버", AUTH_HOST)),
                            content_wide(key_value("계정 관리", PORTAL_HOST)),
                            txt("Android 화면에서 Windows 패치 성공을 표시하거나 게임 파일을 직접 수정하지 않습니다.", 12, theme::MUTED),
                            action("계정 센터", i.open_portal, {.icon = "OPEN_IN_NEW"})}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano::views
