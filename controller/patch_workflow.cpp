#include "controller/release_record.hpp"
#include "controller/veltrano_ui.hpp"

#include <exception>

namespace veltrano {

// What sets the patch and the rollback apart; the procedure is the same.
struct InstallAction {
    Json VeltranoUI::*record;
    bool VeltranoUI::*armed;
    bool VeltranoUI::*running;
    const char* operation;
    const char* not_published;
    const char* query_first;
    const char* success;  // followed by the version and kSuccessTail
    const char* failure;  // followed by the notice or CHECK_ENGINE_RESPONSE
};

namespace {

constexpr const char* kSuccessTail = " 설치됨. 게임을 실행할 수 있습니다.";

constexpr InstallAction kPatch{
    &VeltranoUI::latest,
    &VeltranoUI::patch_armed,
    &VeltranoUI::patch_running,
    "patch",
    "패치 파일이 아직 서버에 게시되지 않았습니다. 운영자 배포가 완료돼야 설치할 수 있습니다.",
    "최신 패치를 먼저 확인해야 합니다.",
    "✓ 패치 완료 — ",
    "✗ 패치 실패 — ",
};

constexpr InstallAction kDowngrade{
    &VeltranoUI::previous,
    &VeltranoUI::downgrade_armed,
    &VeltranoUI::downgrade_running,
    "downgrade",
    "보관된 이전 서명 패치가 없습니다.",
    "이전 패치를 먼저 확인해야 합니다.",
    "✓ 다운그레이드 완료 — ",
    "✗ 다운그레이드 실패 — ",
};

}  // namespace

QCoro::Task<> VeltranoUI::check_previous() {
    if (!available()) {
        inform("Windows 네이티브 엔진이 연결되지 않아 이전 패치를 확인할 수 없습니다.", true);
        co_return;
    }
    auto data = co_await _execute("previous");
    if (!data) co_return;
    previous = std::move(*data);
    downgrade_armed = false;
    const Json& available_flag = field(previous, "available");
    if (is_false(available_flag)) {
        inform("보관된 이전 서명 패치가 없습니다.", true);
    } else if (is_true(available_flag) && has_release_version(previous)) {
        inform("이전 서명 패치 " + release_version(previous) + " 확인 완료.");
    } else {
        inform("서버의 이전 패치 정보가 비어 있거나 올바르지 않습니다.", true);
    }
}

QCoro::Task<> VeltranoUI::apply_patch() { co_await install(kPatch); }

QCoro::Task<> VeltranoUI::apply_downgrade() { co_await install(kDowngrade); }

QCoro::Task<> VeltranoUI::install(const InstallAction& action) {
    const Json& record = this->*action.record;
    bool& armed = this->*action.armed;
    bool& running = this->*action.running;

    // Gates in a fixed order; the first that fails ends the press and leaves the action armed.
    if (busy) co_return;
    if (!available()) {
        inform("Windows 네이티브 패치 엔진을 찾을 수 없습니다. 설치 파일 구성을 확인하세요.", true);
        co_return;
    }
    if (is_false(field(record, "available"))) {
        inform(action.not_published, true);
        co_return;
    }
    // Set, not exactly true: a record that says 1 and carries a version passes here.
    if (!is_set(field(record, "available")) || !has_release_version(record)) {
        inform(action.query_first, true);
        co_return;
    }
    if (!linked()) {
        inform(SIGN_IN_FIRST, true);
        co_return;
    }
    if (selected_game.empty()) {
        inform("게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.", true);
        co_return;
    }
    if (!armed) {
        armed = true;
        last_patch_result.clear();
        render();
        co_return;
    }

    armed = false;
    running = true;
    last_patch_result.clear();
    render();

    Json args = Json::object();
    args["path"] = selected_game;
    args["confirmed"] = true;
    std::optional<Json> data;
    std::exception_ptr escaped;
    try {
        data = co_await _execute(action.operation, std::move(args));
    } catch (...) {
        escaped = std::current_exception();
    }
    // The spinner never outlasts the request.
    running = false;
    render();
    if (escaped) std::rethrow_exception(escaped);

    if (data) {
        const Json& version = field(*data, "version");
        const std::string installed = is_set(version) ? display_text(version) : release_version(this->*action.record);
        last_patch_result = action.success + installed + kSuccessTail;
        last_patch_ok = true;
        notice.clear();
        notice_error = false;
        co_await refresh_settings();
        render();
        co_return;
    }
    last_patch_result = action.failure + (notice.empty() ? std::string(CHECK_ENGINE_RESPONSE) : notice);
    last_patch_ok = false;
    render();
}

}  // namespace veltrano
