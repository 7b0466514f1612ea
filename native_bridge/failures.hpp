#pragma once
// The ways a bridge request can fail. Each carries one line of text meant for the user.

#include <stdexcept>
#include <string>

namespace veltrano {

// The backend is absent, could not start, stopped answering or answered in a broken form.
class BridgeUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The backend answered and did not report success.
class BridgeRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request for an operation the bridge does not know; neither of the two kinds above.
class BridgeInvalidArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace texts {
inline constexpr const char* not_installed = "Windows 네이티브 클라이언트가 설치되지 않았습니다.";
inline constexpr const char* unknown_operation = "알 수 없는 브리지 작업";
inline constexpr const char* start_failed = "네이티브 클라이언트를 실행하지 못했습니다.";
inline constexpr const char* cannot_communicate = "네이티브 브리지와 통신할 수 없습니다.";
inline constexpr const char* interrupted = "네이티브 클라이언트 응답이 중단되었습니다.";
inline constexpr const char* bad_form = "네이티브 브리지 응답 형식이 올바르지 않습니다.";
inline constexpr const char* refused = "요청이 거부되었습니다.";
inline constexpr const char* offline = "이 기기에는 아직 VELTRANO 네이티브 인증·패치 연동이 없습니다.";
}  // namespace texts

}  // namespace veltrano
