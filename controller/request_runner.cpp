#include "controller/veltrano_ui.hpp"

#include "native_bridge/failures.hpp"
#include "controller/scope_exit.hpp"
#include "native_bridge/line_codec.hpp"
#include "native_bridge/wipe.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace veltrano {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kProgressNotices{{
    {"latest", "서버에서 서명된 최신 패치 정보를 확인 중입니다..."},
    {"previous", "서버에서 보관된 이전 패치 정보를 확인 중입니다..."},
    {"patch", "서명·다운로드·백업·설치를 진행 중입니다. 게임을 실행하거나 창을 종료하지 마세요."},
    {"downgrade", "이전 패치 서명·다운로드·백업·설치를 진행 중입니다. 게임을 실행하거나 창을 종료하지 마세요."},
    {"client-latest", "서버에서 서명된 클라이언트 업데이트를 확인 중입니다..."},
    {"client-update", "클라이언트 설치 파일을 다운로드·검증 중입니다. 창을 종료하지 마세요."},
    {"client-restart", "업데이트 설치를 위해 재시작을 준비 중입니다..."},
}};

// Operations whose actions decide the notice themselves after a success: they replace or clear it,
// or, for a restart that goes ahead, leave the progress notice up while the window closes.
bool keeps_notice_after_success(std::string_view op) {
    return op == "patch" || op == "downgrade" || op == "client-update" || op == "client-restart";
}

}  // namespace

QCoro::Task<VeltranoUI::Outcome> VeltranoUI::run_request(std::string op, std::optional<Json> args) {
    // Arguments may carry the password. The bridge clears what it takes; a request dropped here
    // clears them itself.
    ScopeExit cleared([&args] {
        if (args) wipe(*args);
    });
    // Test and set with no suspension between them: of two handlers arriving together one passes.
    if (state.busy || state.closing) co_return Outcome{};
    state.busy = true;
    // Lowered on every way out, a failure of an unexpected kind included (which then goes on).
    ScopeExit idle([this] {
        state.busy = false;
        changed();
    });

    for (const auto& [name, progress] : kProgressNotices) {
        if (name == op) {
            state.notice = progress;
            state.notice_error = false;
        }
    }
    changed();

    Outcome outcome;
    const auto failed = [&](std::string text) {
        state.notice = text;
        state.notice_error = true;
        outcome.failure = std::move(text);
    };
    try {
        outcome.data = co_await bridge->request(op, std::move(args));
        if (!keeps_notice_after_success(op)) {
            state.notice.clear();
            state.notice_error = false;
        }
    } catch (const BridgeUnavailable& e) {
        failed(e.what());
        state.status = AccountStatus{};  // the bridge itself failed: nothing is known about the sign-in
    } catch (const BridgeRejected& e) {
        failed(e.what());
    } catch (const BridgeInvalidArgument& e) {
        failed(std::string("요청 오류: ") + e.what());
    } catch (const BridgeWrongType& e) {
        failed(std::string("요청 오류: ") + e.what());
    }
    co_return outcome;
}

QCoro::Task<std::optional<Json>> VeltranoUI::_execute(std::string op, std::optional<Json> args) {
    co_return (co_await run_request(std::move(op), std::move(args))).data;
}

}  // namespace veltrano
