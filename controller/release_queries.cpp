// The three questions about a signed release: the newest game patch, the previous one, and the
// newest client. One procedure, driven by a table of what sets them apart.

#include "controller/veltrano_ui.hpp"

namespace veltrano {

struct ReleaseQuery {
    const char* operation;
    const char* offline;         // the error notice without a backend
    const char* none_published;  // the error notice when the service says there is none
    const char* malformed;       // the error notice for an answer that says neither
    // Stores the answer and disarms the action it feeds.
    void (*store)(ClientState&, const Json&);
    Flag (*available)(const ClientState&);
    const Shown& (*version)(const ClientState&);
    // The notice for a release that was found.
    std::string (*found)(const ClientState&);
};

namespace {

const ReleaseQuery kLatest{
    "latest",
    "Windows 네이티브 엔진이 연결되지 않아 최신 패치를 확인할 수 없습니다.",
    "조회 완료: 운영 서버에 서명된 Windows 패치가 아직 게시되지 않았습니다. 업데이트를 설치할 수 없습니다.",
    "서버의 패치 정보가 비어 있거나 올바르지 않습니다. 운영 배포 상태를 확인하세요.",
    [](ClientState& s, const Json& data) {
        s.latest = read_release(data);
        s.patch_armed = false;
    },
    [](const ClientState& s) { return s.latest.available; },
    [](const ClientState& s) -> const Shown& { return s.latest.version; },
    [](const ClientState& s) { return "서명된 Windows 패치 " + *s.latest.version + " 확인 완료."; },
};

const ReleaseQuery kPrevious{
    "previous",
    "Windows 네이티브 엔진이 연결되지 않아 이전 패치를 확인할 수 없습니다.",
    "보관된 이전 서명 패치가 없습니다.",
    "서버의 이전 패치 정보가 비어 있거나 올바르지 않습니다.",
    [](ClientState& s, const Json& data) {
        s.previous = read_release(data);
        s.downgrade_armed = false;
    },
    [](const ClientState& s) { return s.previous.available; },
    [](const ClientState& s) -> const Shown& { return s.previous.version; },
    [](const ClientState& s) { return "이전 서명 패치 " + *s.previous.version + " 확인 완료."; },
};

const ReleaseQuery kClient{
    "client-latest",
    "Windows 네이티브 엔진이 연결되지 않아 클라이언트 업데이트를 확인할 수 없습니다.",
    "조회 완료: 운영 서버에 서명된 클라이언트 업데이트가 아직 게시되지 않았습니다.",
    "서버의 클라이언트 정보가 비어 있거나 올바르지 않습니다.",
    [](ClientState& s, const Json& data) {
        s.client_latest = read_client_release(data);
        s.client_armed = false;
    },
    [](const ClientState& s) { return s.client_latest.available; },
    [](const ClientState& s) -> const Shown& { return s.client_latest.version; },
    [](const ClientState& s) {
        const ClientRelease& client = s.client_latest;
        const std::string current = client.current.value_or("?");
        // The same only when the version is a text identical to the current one.
        if (client.version_is_text && *client.version == current) return "클라이언트가 이미 최신 버전(" + current + ")입니다.";
        return "서명된 클라이언트 업데이트 " + *client.version + " 확인 완료 (현재 " + current + ").";
    },
};

}  // namespace

QCoro::Task<> VeltranoUI::check_latest() { co_await query(kLatest); }

QCoro::Task<> VeltranoUI::check_previous() { co_await query(kPrevious); }

QCoro::Task<> VeltranoUI::check_client() { co_await query(kClient); }

QCoro::Task<> VeltranoUI::query(const ReleaseQuery& q) {
    if (!state.bridge_available) {
        inform(q.offline, true);
        co_return;
    }
    auto data = co_await _execute(q.operation);
    if (!data) co_return;
    q.store(state, *data);
    const Flag available = q.available(state);
    if (available == Flag::no) {
        inform(q.none_published, true);
    } else if (available == Flag::yes && q.version(state)) {
        inform(q.found(state));
    } else {
        inform(q.malformed, true);
    }
}

}  // namespace veltrano
