#include "controller/scope_exit.hpp"
#include "controller/veltrano_ui.hpp"

namespace veltrano {

// What sets the patch and the rollback apart; the procedure is the same.
struct InstallAction {
    Release ClientState::*release;
    bool ClientState::*armed;
    bool ClientState::*running;
    const char* operation;
    const char* not_published;
    const char* query_first;
    const char* success;  // followed by the version and kSuccessTail
    const char* failure;  // followed by the failure text or CHECK_ENGINE_RESPONSE
};

namespace {

constexpr const char* kSuccessTail = " 설치됨. 게임을 실행할 수 있습니다.";

constexpr InstallAction kPatch{
    &ClientState::latest,
    &ClientState::patch_armed,
    &ClientState::patch_running,
    "patch",
    "패치 파일이 아직 서버에 게시되지 않았습니다. 운영자 배포가 완료돼야 설치할 수 있습니다.",
    "최신 패치를 먼저 확인해야 합니다.",
    "✓ 패치 완료 — ",
    "✗ 패치 실패 — ",
};

constexpr InstallAction kDowngrade{
    &ClientState::previous,
    &ClientState::downgrade_armed,
    &ClientState::downgrade_running,
    "downgrade",
    "보관된 이전 서명 패치가 없습니다.",
    "이전 패치를 먼저 확인해야 합니다.",
    "✓ 다운그레이드 완료 — ",
    "✗ 다운그레이드 실패 — ",
};

}  // namespace

QCoro::Task<> VeltranoUI::apply_patch() { co_await install(kPatch); }

QCoro::Task<> VeltranoUI::apply_downgrade() { co_await install(kDowngrade); }

QCoro::Task<> VeltranoUI::install(const InstallAction& action) {
    const Release& release = state.*action.release;
    bool& armed = state.*action.armed;
    bool& running = state.*action.running;

    // Gates in a fixed order; the first that fails ends the press and leaves the action armed.
    if (state.busy || state.closing) co_return;
    if (!state.bridge_available) {
        inform("Windows 네이티브 패치 엔진을 찾을 수 없습니다. 설치 파일 구성을 확인하세요.", true);
        co_return;
    }
    if (release.available == Flag::no) {
        inform(action.not_published, true);
        co_return;
    }
    // Set, not exactly true: a record that says 1 and carries a version passes here.
    if (!is_set(release.available) || !release.version) {
        inform(action.query_first, true);
        co_return;
    }
    if (!linked()) {
        inform(SIGN_IN_FIRST, true);
        co_return;
    }
    if (state.selected_game.empty()) {
        inform("게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.", true);
        co_return;
    }
    if (!armed) {
        armed = true;
        state.last_patch_result.clear();
        changed();
        co_return;
    }

    armed = false;
    state.last_patch_result.clear();
    state.last_patch_for = state.selected_game;
    Json args = Json::object();
    args["path"] = state.selected_game;
    args["confirmed"] = true;
    Outcome outcome;
    {
        running = true;
        // The spinner never outlasts the request.
        ScopeExit stop([this, &running] {
            running = false;
            changed();
        });
        outcome = co_await run_request(action.operation, std::move(args));
    }

    if (outcome.data) {
        const InstalledPatch installed = read_installed_patch(*outcome.data);
        state.last_patch_result =
            action.success + installed.version.value_or(release.version.value_or(std::string())) + kSuccessTail;
        state.last_patch_ok = true;
        state.notice.clear();
        state.notice_error = false;
        changed();
        co_await refresh_settings();
        co_return;
    }
    state.last_patch_result = action.failure + (outcome.failure.empty() ? std::string(CHECK_ENGINE_RESPONSE) : outcome.failure);
    state.last_patch_ok = false;
    changed();
}

}  // namespace veltrano
