/*
 * Builds the update screen as a column of nodes from a ClientState snapshot and the Intents
 * callbacks, changing neither. The state decides which banners appear, then a release panel, an
 * install panel and a rollback panel follow in that order. Each of the last two ends with a hint
 * line chosen by a helper that returns at its first matching condition, so the order of those
 * checks sets which message wins.
 */
#include "ui/shown_text.hpp"
#include "views/builders.hpp"
#include "views/result_banner.hpp"
#include "views/screens.hpp"

namespace veltrano::views {

namespace {

constexpr const char* kChooseInstallation = "게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.";

// A release's version as shown: its version, or why there is none.
std::string shown_version(const Release& release, const char* none_published) {
    if (release.version) return *release.version;
    // Only an explicit Flag::no yields the caller's text; every other flag value without a version
    // reads as not yet looked up.
    return release.available == Flag::no ? none_published : "조회 전";
}

// Returns the first obstacle to installing, with the armed and ready messages last. A caller may
// pass up_to_date_now as true only when installed_here(s) holds a value, because that branch
// dereferences it unchecked.
std::string patch_hint(const ClientState& s, bool up_to_date_now) {
    if (!s.bridge_available) return "Windows 네이티브 패치 엔진을 찾지 못했습니다.";
    if (s.patch_running) return "패치 설치가 진행 중입니다. 완료될 때까지 기다리세요.";
    if (!s.latest.known()) {
        return s.latest.available == Flag::no ? "운영 서버에 서명된 Windows 패치가 게시되지 않았습니다. 운영자 배포가 필요합니다."
                                              : "먼저 최신 패치를 확인하세요.";
    }
    // Tested before sign-in and game selection, so a current install shows its version even when
    // the account is not linked.
    if (up_to_date_now) {
        return "이미 최신 버전(" + *installed_here(s) + ")이 설치되어 있습니다. 재설치가 필요하면 버튼을 다시 누르세요.";
    }
    if (!linked(s)) return SIGN_IN_FIRST;
    if (s.selected_game.empty()) return kChooseInstallation;
    if (s.patch_armed) return "설치 최종 확인을 누르면 서명 검증 후 패치를 시작합니다.";
    return "확인 후 설치 실행을 누르면 설치 최종 확인 단계로 진행합니다.";
}

// Without a known previous release this returns at once, so the running and armed messages need
// previous.known() to be true.
std::string downgrade_hint(const ClientState& s) {
    if (!s.previous.known()) {
        return s.previous.available == Flag::no ? "보관된 이전 서명 패치가 없습니다."
                                                : "이전 패치로 되돌리려면 먼저 이전 패치를 확인하세요.";
    }
    if (s.downgrade_running) return "다운그레이드 설치가 진행 중입니다. 완료될 때까지 기다리세요.";
    if (!linked(s)) return SIGN_IN_FIRST;
    if (s.selected_game.empty()) return kChooseInstallation;
    if (s.downgrade_armed) return "다운그레이드 최종 확인을 누르면 서명 검증 후 이전 패치를 설치합니다.";
    return "이전 패치 확인 후 되돌리기를 누르면 최종 확인 단계로 진행합니다.";
}

}  // namespace

ui::Node patch_result_banner(const ClientState& s) {
    // With a result for path A and B now selected, A is passed along; if the paths match or none
    // was recorded, an empty string goes instead.
    const bool other = !s.last_patch_for.empty() && s.last_patch_for != s.selected_game;
    return result_banner(s.last_patch_result, s.last_patch_ok, other ? s.last_patch_for : std::string());
}

ui::Node updates(const ClientState& s, const Intents& i) {
    // Computed once so that the version colour, the check mark line and the hint agree.
    const bool up_to_date_now = s.latest.known() && up_to_date(installed_here(s), s.latest.version);
    const bool idle = can_ask(s);

    std::vector<ui::Node> blocks;
    if (!s.bridge_available) blocks.push_back(offline(s));
    if (!s.last_patch_result.empty()) blocks.push_back(patch_result_banner(s));

    std::vector<ui::Node> release{
        txt("서명된 릴리스", 18, theme::WHITE, true),
        txt("운영 서버에서 제공된 릴리스 정보는 네이티브 엔진에서 검증합니다.", 12, theme::MUTED),
        ui::responsive_row({key_value("사용 가능 버전", shown_version(s.latest, "게시된 패치 없음"), theme::CYAN),
                            key_value("현재 설치 버전", installed_here(s).value_or("확인 전"),
                                      up_to_date_now ? theme::GREEN : theme::WHITE)},
                           10, 10)};
    if (up_to_date_now) release.push_back(txt("✓ 최신 버전 설치 완료", 13, theme::GREEN, true));
    release.push_back(action("최신 패치 확인", i.check_latest, {.icon = "REFRESH", .primary = true, .disabled = !idle}));
    // The panel takes over the vector's contents, so every release row has to be pushed before
    // this point.
    blocks.push_back(panel(std::move(release)));

    // The running flag is excluded from the busy test: busy with patch_running gives blocked =
    // false unless closing, while busy from another request gives true.
    blocks.push_back(panel(
        {txt("게임 패치 / 업데이트", 18, theme::WHITE, true),
         txt(s.selected_game.empty() ? std::string("설치 게임을 먼저 탐색하고 선택하세요.") : ui::one_line(s.selected_game), 12,
             theme::MUTED),
         txt("패치 필요 조건: MelonLoader 설치 필수 · 검증 버전 v0.7.3 Open-Beta · Tacticool 2.18.10 (Windows x64)", 12, theme::AMBER),
         txt("MelonLoader가 없으면 이번 증분 패치를 설치할 수 없습니다. 로더는 패치 ZIP에 포함되지 않습니다.", 12, theme::MUTED),
         txt("서명 검증 · 기존 파일 백업 · 게임 종료 확인 · 실패 시 복구는 Windows 네이티브 엔진이 수행합니다.", 12, theme::MUTED),
         // Blocked only by another request: without a known release a press explains what is missing.
         progress_action({.label = "확인 후 설치 실행",
                          .callback = i.apply_patch,
                          .icon = "DOWNLOAD_OUTLINED",
                          .running = s.patch_running,
                          .armed = s.patch_armed ? "설치 최종 확인 · 실행" : "",
                          .blocked = (s.busy && !s.patch_running) || s.closing}),
         txt(patch_hint(s, up_to_date_now), 12, theme::AMBER)}));

    // Unlike the install button, this one is also blocked until previous.known() holds, so the
    // lookup button above it has to succeed first. The hint's first branch tests the same
    // condition and explains the disabled state.
    blocks.push_back(panel(
        {txt("이전 패치로 되돌리기", 18, theme::WHITE, true),
         txt("운영 서버가 보관한 직전 서명 릴리스로 되돌립니다. 같은 서명 검증·백업·복구 규칙이 적용됩니다.", 12, theme::MUTED),
         ui::responsive_row({key_value("보관된 이전 버전", shown_version(s.previous, "보관된 이전 패치 없음"), theme::CYAN)}, 10, 10),
         action("이전 패치 확인", i.check_previous, {.icon = "HISTORY", .disabled = !idle}),
         progress_action({.label = "되돌리기",
                          .callback = i.apply_downgrade,
                          .icon = "RESTORE",
                          .running = s.downgrade_running,
                          .armed = s.downgrade_armed ? "다운그레이드 최종 확인 · 실행" : "",
                          .blocked = (s.busy && !s.downgrade_running) || s.closing || !s.previous.known()}),
         txt(downgrade_hint(s), 12, theme::AMBER)}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano::views
