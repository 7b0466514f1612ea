#include "controller/release_record.hpp"
#include "controller/veltrano_ui.hpp"
#include "views/builders.hpp"
#include "views/result_banner.hpp"

namespace veltrano {

using namespace views;

namespace {

constexpr const char* kChooseInstallation = "게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.";

// A record's version as shown: its release version, or why there is none.
std::string shown_version(const Json& record, const char* none_published) {
    if (has_release_version(record)) return release_version(record);
    return is_false(field(record, "available")) ? none_published : "조회 전";
}

bool has_release(const Json& record) { return is_true(field(record, "available")) && has_release_version(record); }

}  // namespace

ui::Node VeltranoUI::_result_banner() const { return result_banner(last_patch_result, last_patch_ok); }

ui::Node VeltranoUI::_updates() const {
    const bool newest_known = has_release(latest);
    const std::string version = shown_version(latest, "게시된 패치 없음");
    const Json& installed_field = field(settings, "installed_version");
    const std::string installed = is_set(installed_field) ? display_text(installed_field) : "확인 전";
    const bool up_to_date = newest_known && installed == version && installed != "확인 전";
    const bool previous_known = has_release(previous);
    const std::string previous_version = shown_version(previous, "보관된 이전 패치 없음");

    std::string patch_hint;
    if (!available()) patch_hint = "Windows 네이티브 패치 엔진을 찾지 못했습니다.";
    else if (patch_running) patch_hint = "패치 설치가 진행 중입니다. 완료될 때까지 기다리세요.";
    else if (!newest_known)
        patch_hint = is_false(field(latest, "available"))
                         ? "운영 서버에 서명된 Windows 패치가 게시되지 않았습니다. 운영자 배포가 필요합니다."
                         : "먼저 최신 패치를 확인하세요.";
    else if (up_to_date)
        patch_hint = "이미 최신 버전(" + installed + ")이 설치되어 있습니다. 재설치가 필요하면 버튼을 다시 누르세요.";
    else if (!linked()) patch_hint = SIGN_IN_FIRST;
    else if (selected_game.empty()) patch_hint = kChooseInstallation;
    else if (patch_armed) patch_hint = "설치 최종 확인을 누르면 서명 검증 후 패치를 시작합니다.";
    else patch_hint = "확인 후 설치 실행을 누르면 설치 최종 확인 단계로 진행합니다.";

    std::string downgrade_hint;
    if (!previous_known)
        downgrade_hint = is_false(field(previous, "available")) ? "보관된 이전 서명 패치가 없습니다."
                                                                  : "이전 패치로 되돌리려면 먼저 이전 패치를 확인하세요.";
    else if (downgrade_running) downgrade_hint = "다운그레이드 설치가 진행 중입니다. 완료될 때까지 기다리세요.";
    else if (!linked()) downgrade_hint = SIGN_IN_FIRST;
    else if (selected_game.empty()) downgrade_hint = kChooseInstallation;
    else if (downgrade_armed) downgrade_hint = "다운그레이드 최종 확인을 누르면 서명 검증 후 이전 패치를 설치합니다.";
    else downgrade_hint = "이전 패치 확인 후 되돌리기를 누르면 최종 확인 단계로 진행합니다.";

    std::vector<ui::Node> blocks;
    if (!available()) blocks.push_back(_offline());
    if (!last_patch_result.empty()) blocks.push_back(_result_banner());

    std::vector<ui::Node> release{
        txt("서명된 릴리스", 18, theme::WHITE, true),
        txt("운영 서버에서 제공된 릴리스 정보는 네이티브 엔진에서 검증합니다.", 12, theme::MUTED),
        ui::responsive_row({key_value("사용 가능 버전", version, theme::CYAN),
                            key_value("현재 설치 버전", installed, up_to_date ? theme::GREEN : theme::WHITE)},
                           10, 10)};
    if (up_to_date) release.push_back(txt("✓ 최신 버전 설치 완료", 13, theme::GREEN, true));
    release.push_back(action("최신 패치 확인", on_press(&VeltranoUI::check_latest), "REFRESH", true, busy || !available()));
    blocks.push_back(panel(std::move(release)));

    blocks.push_back(panel(
        {txt("게임 패치 / 업데이트", 18, theme::WHITE, true),
         txt(selected_game.empty() ? std::string("설치 게임을 먼저 탐색하고 선택하세요.") : selected_game, 12, theme::MUTED),
         txt("패치 필요 조건: MelonLoader 설치 필수 · 검증 버전 v0.7.3 Open-Beta · Tacticool 2.18.10 (Windows x64)", 12, theme::AMBER),
         txt("MelonLoader가 없으면 이번 증분 패치를 설치할 수 없습니다. 로더는 패치 ZIP에 포함되지 않습니다.", 12, theme::MUTED),
         txt("서명 검증 · 기존 파일 백업 · 게임 종료 확인 · 실패 시 복구는 Windows 네이티브 엔진이 수행합니다.", 12, theme::MUTED),
         // Blocked only by another request: without a known release a press explains what is missing.
         progress_action("확인 후 설치 실행", on_press(&VeltranoUI::apply_patch), "DOWNLOAD_OUTLINED", patch_running,
                         patch_armed ? std::optional<std::string>("설치 최종 확인 · 실행") : std::nullopt, true,
                         busy && !patch_running),
         txt(patch_hint, 12, theme::AMBER)}));

    blocks.push_back(panel(
        {txt("이전 패치로 되돌리기", 18, theme::WHITE, true),
         txt("운영 서버가 보관한 직전 서명 릴리스로 되돌립니다. 같은 서명 검증·백업·복구 규칙이 적용됩니다.", 12, theme::MUTED),
         ui::responsive_row({key_value("보관된 이전 버전", previous_version, theme::CYAN)}, 10, 10),
         action("이전 패치 확인", on_press(&VeltranoUI::check_previous), "HISTORY", false, busy || !available()),
         progress_action("되돌리기", on_press(&VeltranoUI::apply_downgrade), "RESTORE", downgrade_running,
                         downgrade_armed ? std::optional<std::string>("다운그레이드 최종 확인 · 실행") : std::nullopt, true,
                         (busy && !downgrade_running) || !previous_known),
         txt(downgrade_hint, 12, theme::AMBER)}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano
