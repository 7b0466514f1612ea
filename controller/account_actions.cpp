#include "controller/endpoints.hpp"
#include "controller/scope_exit.hpp"
#include "controller/veltrano_ui.hpp"

#include <QString>

namespace veltrano {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

}  // namespace

QCoro::Task<> VeltranoUI::sign_in() {
    const std::string name = trimmed(identity.text());
    const std::string secret = password.text();  // exactly as typed: blanks count
    if (count_code_points(name) < 3 || count_code_points(secret) < 12) {
        inform("사용자명은 3자 이상, 비밀번호는 12자 이상 입력하세요.", true);
        co_return;
    }
    Json args = Json::object();
    args["identity"] = name;
    args["password"] = secret;
    args["remember"] = remember.checked();

    std::optional<Json> data;
    {
        // However the request ends, the password leaves the field.
        ScopeExit forget([this] {
            password.set_text({});
            changed();
        });
        data = co_await _execute("login", std::move(args));
    }
    if (!data) co_return;

    inform("네이티브 기기 인증이 완료되었습니다.");
    co_await refresh_account();
}

QCoro::Task<> VeltranoUI::sign_out() {
    auto data = co_await _execute("logout");
    if (!data) co_return;
    state.status = AccountStatus{};
    inform("기기 인증을 종료했습니다.");
}

QCoro::Task<> VeltranoUI::open_portal() {
    bool failed = false;
    try {
        co_await _launcher->open(PORTAL_URL);
    } catch (...) {
        failed = true;
    }
    if (failed) inform(std::string("계정 센터를 열 수 없습니다. ") + PORTAL_URL, true);
}

}  // namespace veltrano
