#include "controller/endpoints.hpp"
#include "controller/veltrano_ui.hpp"
#include "ui/spawn.hpp"
#include "views/builders.hpp"
#include "views/result_banner.hpp"

namespace veltrano {

using namespace views;

namespace {

// A tile as wide as its content rather than a grid column.
ui::Node content_wide(ui::Node tile) {
    tile.columns.clear();
    return ui::row({std::move(tile)});
}

}  // namespace

ui::Node VeltranoUI::_client_result_banner() const { return result_banner(last_client_result, last_client_ok); }

ui::Node VeltranoUI::_preferences() const {
    const Json& available_flag = field(client_latest, "available");
    const Json& current = field(client_latest, "current");
    const Json& version = field(client_latest, "version");
    const std::string client_current = is_set(current) ? display_text(current) : "확인 전";
    const std::string client_available =
        is_set(version) ? display_text(version) : is_false(available_flag) ? "게시 없음" : "조회 전";
    const bool client_up_to_date = is_true(available_flag) && client_current == client_available && client_current != "확인 전";

    std::string client_hint;
    if (client_running) client_hint = "클라이언트 업데이트를 다운로드·검증 중입니다. 완료될 때까지 기다리세요.";
    else if (!client_staged.empty())
        client_hint = client_staged + " 설치 파일 검증 완료. 재시작하면 스텔스 설치 후 자동 실행됩니다.";
    else if (client_up_to_date) client_hint = "이미 최신 클라이언트(" + client_current + ")입니다.";
    else if (is_true(available_flag) && !client_armed)
        client_hint = "업데이트 확인 후 재시작 설치를 누르면 최종 확인 단계로 진행합니다.";
    else if (is_true(available_flag)) client_hint = "최종 확인을 누르면 설치 파일을 검증하고 재시작합니다.";
    else if (is_false(available_flag)) client_hint = "운영 서버에 서명된 클라이언트 업데이트가 없습니다.";
    else client_hint = "먼저 클라이언트 업데이트를 확인하세요.";

    std::vector<ui::Node> blocks;
    if (!available()) blocks.push_back(_offline());

    // The switch shows the stored setting; it moves only once the backend has stored a change.
    ui::Node automatic;
    automatic.kind = ui::Kind::switch_toggle;
    automatic.label = "게임 종료 후 자동 업데이트 사용";
    automatic.on = is_set(field(settings, "auto_update"));
    automatic.active_color = theme::CYAN;
    automatic.disabled = busy || !available();
    auto* self = const_cast<VeltranoUI*>(this);
    automatic.on_toggle = [self](bool on) { ui::spawn(self->toggle_auto(on)); };
    blocks.push_back(panel({txt("자동 업데이트", 18, theme::WHITE, true),
                            txt("사용자가 켠 경우에만 자동 설치를 허용합니다. 게임 패치는 게임 종료 후 자동 설치되고, 설치 폴더는 "
                                "자동 탐색됩니다. 클라이언트 본체는 백그라운드에서 검증 후 재시작 확인을 요청합니다.",
                                12, theme::MUTED),
                            std::move(automatic),
                            action("설정 다시 불러오기", on_press(&VeltranoUI::refresh_settings), "REFRESH", false,
                                   busy || !available())}));

    if (!last_client_result.empty()) blocks.push_back(_client_result_banner());

    std::vector<ui::Node> update{
        txt("VELTRANO 클라이언트 업데이트", 18, theme::WHITE, true),
        txt("서명된 설치 파일로 현재 설치 폴더에 스텔스 설치한 뒤 자동 재실행합니다.", 12, theme::MUTED),
        ui::responsive_row({key_value("현재 클라이언트", client_current, theme::CYAN),
                            key_value("사용 가능 버전", client_available, client_up_to_date ? theme::GREEN : theme::WHITE)},
                           10, 10),
        action("클라이언트 업데이트 확인", on_press(&VeltranoUI::check_client), "REFRESH", false, busy || !available()),
        progress_action("업데이트 후 재시작 설치", on_press(&VeltranoUI::apply_client_update), "SYSTEM_UPDATE", client_running,
                        client_armed ? std::optional<std::string>("재시작 설치 최종 확인 · 실행") : std::nullopt, true,
                        (busy && !client_running) || !is_true(available_flag))};
    if (!client_staged.empty()) {
        update.push_back(action("지금 재시작하고 설치", on_press(&VeltranoUI::restart_client_update), "RESTART_ALT", true, busy));
    }
    update.push_back(txt(client_hint, 12, theme::AMBER));
    blocks.push_back(panel(std::move(update)));

    blocks.push_back(panel({txt("연결 정보", 18, theme::WHITE, true), content_wide(key_value("보안 인증 서버", AUTH_HOST)),
                            content_wide(key_value("계정 관리", PORTAL_HOST)),
                            txt("Android 화면에서 Windows 패치 성공을 표시하거나 게임 파일을 직접 수정하지 않습니다.", 12, theme::MUTED),
                            action("계정 센터", on_press(&VeltranoUI::open_portal), "OPEN_IN_NEW")}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano
