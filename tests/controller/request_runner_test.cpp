// The request runner: one request at a time, progress notices, and every failure as a notice.

#include "native_bridge/windows_bridge.hpp"
#include "tests/support/controller_fixture.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Kind = FakeBridge::Kind;

// Checks how _execute carries one request to the bridge: state.busy is the gate, a progress text
// may stand in the notice while the request runs, and the outcome decides what the notice holds
// afterwards. The result tests false both for a dropped request and for a reported failure, so a
// caller can't tell the two apart from that alone. hold() and release() on the fake keep a request
// open while the state is read.
class RequestRunner : public ControllerTest {};

TEST_F(RequestRunner, ARequestWhileAnotherRunsSendsNothingChangesNothingRendersNothing) {
    auto& ui = make();
    bridge().hold("status");
    auto first = ui._execute("status");
    // The gate closes within the call itself, before the result is awaited, so a second call can't
    // slip in between.
    EXPECT_TRUE(ui.state.busy);
    ui.inform("보이는 알림");
    settle();
    const int before = page().updates;
    const auto calls = bridge().calls.size();

    const auto dropped = await(ui._execute("settings"));
    settle();
    EXPECT_FALSE(dropped);
    EXPECT_EQ(bridge().calls.size(), calls);
    EXPECT_EQ(page().updates, before);
    EXPECT_EQ(ui.state.notice, "보이는 알림");

    bridge().release();
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_FALSE(ui.state.busy);
}

TEST_F(RequestRunner, ProgressNoticesShowWhileRunningAndOnlySomeStayAfterSuccess) {
    const struct {
        const char* op;
        const char* progress;  // nullptr: the notice before the request stays while it runs
        bool stays;
    } cases[] = {
        {"latest", "서버에서 서명된 최신 패치 정보를 확인 중입니다...", false},
        {"previous", "서버에서 보관된 이전 패치 정보를 확인 중입니다...", false},
        {"client-latest", "서버에서 서명된 클라이언트 업데이트를 확인 중입니다...", false},
        {"patch", "서명·다운로드·백업·설치를 진행 중입니다. 게임을 실행하거나 창을 종료하지 마세요.", true},
        {"downgrade", "이전 패치 서명·다운로드·백업·설치를 진행 중입니다. 게임을 실행하거나 창을 종료하지 마세요.", true},
        {"client-update", "클라이언트 설치 파일을 다운로드·검증 중입니다. 창을 종료하지 마세요.", true},
        {"client-restart", "업데이트 설치를 위해 재시작을 준비 중입니다...", true},
        {"status", nullptr, false},
        {"login", nullptr, false},
        {"set-auto", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        auto& ui = make();
        // The old notice is an error, so that a change of the flag shows too. A progress text
        // replaces it and clears the flag; without one, both stay until the request succeeds.
        ui.inform("이전 알림", true);
        bridge().hold(c.op);
        auto running = ui._execute(c.op);
        EXPECT_EQ(ui.state.notice, c.progress ? c.progress : "이전 알림");
        EXPECT_EQ(ui.state.notice_error, c.progress == nullptr);
        EXPECT_NE(ui::testing::find_text(screen(), c.progress ? c.progress : "이전 알림"), nullptr);
        bridge().release();
        EXPECT_TRUE(await(std::move(running)));
        // A row that stays needs a progress text, as a null pointer can't be compared as text.
        EXPECT_EQ(ui.state.notice, c.stays ? c.progress : "");
        EXPECT_FALSE(ui.state.notice_error);
    }
}

TEST_F(RequestRunner, FailuresBecomeNoticesAndOnlyAnUnavailableBridgeForgetsTheSignIn) {
    // Only the invalid kind changes the bridge's text, by putting "요청 오류: " in front of it.
    const struct {
        Kind kind;
        const char* text;
        const char* notice;
        bool status_kept;
    } cases[] = {
        {Kind::unavailable, "네이티브 브리지와 통신할 수 없습니다.", "네이티브 브리지와 통신할 수 없습니다.", false},
        {Kind::rejected, "거부됨", "거부됨", true},
        {Kind::invalid, "알 수 없는 브리지 작업", "요청 오류: 알 수 없는 브리지 작업", true},
    };
    for (const auto& c : cases) {
        auto& ui = make();
        ui.state.status = read_status(Json::parse(R"({"authorized": true, "identity": "p"})"));
        bridge().fail("discover", c.kind, c.text);
        const int before = page().updates;
        EXPECT_FALSE(await(ui._execute("discover")));
        settle();
        EXPECT_EQ(ui.state.notice, c.notice);
        EXPECT_TRUE(ui.state.notice_error);
        EXPECT_EQ(ui.linked(), c.status_kept) << c.text;
        EXPECT_FALSE(ui.state.busy);
        EXPECT_GT(page().updates, before);
    }
}

TEST_F(RequestRunner, AFailureOfAnotherKindPassesOnAfterTheGateReopens) {
    auto& ui = make();
    ui.inform("그대로");
    // The exception goes on to the caller, but busy has to be cleared on the way out, or later
    // requests would be dropped for good.
    bridge().fail("status", Kind::other, "bug");
    EXPECT_THROW(await(ui._execute("status")), std::logic_error);
    EXPECT_FALSE(ui.state.busy);
    EXPECT_EQ(ui.state.notice, "그대로");
}

TEST_F(RequestRunner, UnknownOperationThroughARealBridgeIsARequestError) {
    ui::testing::HeadlessPage page;
    // The bridge is the real one, with a program path that does not exist. The notice is about the
    // operation, as for Kind::invalid above, and not about the missing program.
    VeltranoUI ui(page, Platform::windows,
                  std::make_unique<WindowsBridge>(Platform::windows, QStringLiteral("/nonexistent/VELTRANO.Client.exe")));
    EXPECT_FALSE(await(ui._execute("reboot")));
    EXPECT_EQ(ui.state.notice, "요청 오류: 알 수 없는 브리지 작업");
}

}  // namespace
}  // namespace veltrano
