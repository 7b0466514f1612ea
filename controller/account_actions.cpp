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
    if (count_code_points(name) < 3 || count_code_points(password.text()) < 12) {
        inform("사용자명은 3자 이상, 비밀번호는 12자 이상 입력하세요.", true);
        co_return;
    }
    if (!co_await log_in(name)) co_return;

    inform("네이티브 기기 인증이 완료되었습니다.");
    co_await refresh_account();
}

QCoro::Task<bool> VeltranoUI::log_in(std::string name) {
    // The password's one copy outside its field: in the login request's arguments, which the
    // runner hands on and the bridge clears when the request ends, before the status refresh
    // that follows.
    Json args = Json::object();
    args["identity"] = std::move(name);
    args["password"] = password.text();  // exactly as typed: blanks count
    args["remember"] = remember.checked();

    // However the request ends, the password leaves the field, cleared.
    ScopeExit forget([this] {
        password.wipe_text();
        changed();
    });
    co_return (co_await _execute("login", std::move(args))).has_value();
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
