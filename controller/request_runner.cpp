#include "controller/veltrano_ui.hpp"

#include "native_bridge/failures.hpp"
#include "native_bridge/line_codec.hpp"

#include <array>
#include <exception>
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

// Operations whose actions replace or clear the progress notice themselves after a success.
bool keeps_notice_after_success(std::string_view op) {
    return op == "patch" || op == "downgrade" || op == "client-update" || op == "client-restart";
}

}  // namespace

QCoro::Task<std::optional<Json>> VeltranoUI::_execute(std::string op, std::optional<Json> args) {
    // Test and set with no suspension between them: of two handlers arriving together one passes.
    if (busy || closing_) co_return std::nullopt;
    busy = true;

    for (const auto& [name, progress] : kProgressNotices) {
        if (name == op) {
            notice = progress;
            notice_error = false;
        }
    }
    render();

    std::optional<Json> result;
    std::exception_ptr escaped;
    try {
        result = co_await bridge->request(op, std::move(args));
        if (!keeps_notice_after_success(op)) {
            notice.clear();
            notice_error = false;
        }
    } catch (const BridgeUnavailable& e) {
        notice = e.what();
        notice_error = true;
        status = Json::object();  // the bridge itself failed: nothing is known about the sign-in
    } catch (const BridgeRejected& e) {
        notice = e.what();
        notice_error = true;
    } catch (const BridgeInvalidArgument& e) {
        notice = std::string("요청 오류: ") + e.what();
        notice_error = true;
    } catch (const BridgeWrongType& e) {
        notice = std::string("요청 오류: ") + e.what();
        notice_error = true;
    } catch (...) {
        escaped = std::current_exception();
    }
    busy = false;
    render();
    if (escaped) std::rethrow_exception(escaped);
    co_return result;
}

}  // namespace veltrano
