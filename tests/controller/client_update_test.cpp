// The automatic-update switch and the client's own update, from the check to the restart.

#include "native_bridge/windows_bridge.hpp"
#include "tests/support/controller_fixture.hpp"
#include "tests/support/system.hpp"
#include "tests/support/sim.hpp"

#include <QFile>
#include <QTemporaryDir>

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Kind = FakeBridge::Kind;

// Checks the client's own update and the automatic-update switch by driving the controller and
// comparing state, notices and requests. The path runs from check_client through a first
// apply_client_update that arms and a second that sends the request, to restart_client_update.
// client_latest, client_armed and client_staged carry the progress from one call to the next, so
// the order of calls matters. The fixture's bridge records requests and can hold, answer or fail
// an operation. The record tests parse answers without a controller, and the last test walks the
// same path over a real WindowsBridge and a separate process.
class ClientUpdate : public ControllerTest {
protected:
    // Parses the release straight into the state instead of running check_client, so no
    // client-latest request is recorded and calls[0] stays the first request of the test itself.
    // The default pair, 0.1.9 over 0.1.8, differs, which apply_client_update needs before it arms.
    VeltranoUI& checked(const char* client_latest = R"({"available": true, "version": "0.1.9", "current": "0.1.8"})") {
        auto& ui = make();
        ui.state.client_latest = read_client_release(Json::parse(client_latest));
        return ui;
    }
};

TEST_F(ClientUpdate, SwitchMovesOnlyAfterTheSettingIsStored) {
    auto& ui = make();
    run(ui.toggle_auto(true));
    EXPECT_EQ(bridge().calls[0].args.dump(), R"({"enabled":true})");
    EXPECT_EQ(ui.state.settings, read_settings(Json::parse(R"({"auto_update": true})"))) << "stored in an otherwise empty object";
    EXPECT_EQ(ui.state.notice, "자동 업데이트 설정이 저장되었습니다.");

    ui.state.settings = read_settings(Json::parse(R"({"installed_version": "2.2", "auto_update": true})"));
    // The stored setting is on and the press asks for off. With the store refused, auto_update has
    // to stay true.
    bridge().fail("set-auto", Kind::rejected, "저장 실패");
    const int renders = page().updates;
    run(ui.toggle_auto(false));
    EXPECT_EQ(ui.state.settings.auto_update, true);
    // The setting did not change, yet a render must still follow the refusal so that the page
    // shows the kept value again.
    EXPECT_GT(page().updates, renders);

    bridge().hold("status");
    auto loading = ui.refresh_account();
    // Counted after the held status request was recorded, so an equal count later means the press
    // added nothing.
    const auto calls = bridge().calls.size();
    run(ui.toggle_auto(false));
    EXPECT_EQ(bridge().calls.size(), calls) << "flipping while a request runs sends nothing";
    EXPECT_EQ(ui.state.settings.auto_update, true);
    bridge().release();
    await(std::move(loading));
}

TEST_F(ClientUpdate, WhileTheChangeIsStoredTheSettingKeepsTheOldPosition) {
    auto& ui = make();
    // The held answer opens the gap between sending and storing. The task runs up to the bridge
    // call as soon as it is created, so busy is already set when toggle_auto returns.
    bridge().hold("set-auto");
    auto storing = ui.toggle_auto(true);
    EXPECT_TRUE(ui.state.busy);
    EXPECT_FALSE(ui.state.settings.auto_update);
    bridge().release();
    await(std::move(storing));
    EXPECT_FALSE(ui.state.busy);
    EXPECT_TRUE(ui.state.settings.auto_update);
}

TEST_F(ClientUpdate, CheckNotices) {
    // available has to be exactly true or false: false means nothing is published even when a
    // version is given, while the text "true" or a missing version makes the answer invalid.
    // Versions compare by type as well as value, so the number 2 and the text "2" count as
    // different although both are shown as 2. A missing current is shown as a question mark.
    const struct {
        const char* data;
        const char* notice;
        bool error;
    } cases[] = {
        {R"({"available": false, "version": "0.2"})", "조회 완료: 운영 서버에 서명된 클라이언트 업데이트가 아직 게시되지 않았습니다.", true},
        {R"({"available": true, "version": "0.1.9", "current": "0.1.8"})", "서명된 클라이언트 업데이트 0.1.9 확인 완료 (현재 0.1.8).", false},
        {R"({"available": true, "version": "0.1.9"})", "서명된 클라이언트 업데이트 0.1.9 확인 완료 (현재 ?).", false},
        {R"({"available": true, "version": "0.1.8", "current": "0.1.8"})", "클라이언트가 이미 최신 버전(0.1.8)입니다.", false},
        {R"({"available": true, "version": 2, "current": "2"})", "서명된 클라이언트 업데이트 2 확인 완료 (현재 2).", false},
        {R"({"available": "true", "version": "0.1.9"})", "서버의 클라이언트 정보가 비어 있거나 올바르지 않습니다.", true},
        {R"({"available": true})", "서버의 클라이언트 정보가 비어 있거나 올바르지 않습니다.", true},
    };
    for (const auto& c : cases) {
        auto& ui = make();
        // Starting armed shows that a check disarms: a confirmation given for an earlier answer
        // must not carry over to the new one.
        ui.state.client_armed = true;
        ui.state.client_staged = "0.1.7";
        bridge().answer("client-latest", Json::parse(c.data));
        run(ui.check_client());
        EXPECT_EQ(ui.state.notice, c.notice) << c.data;
        EXPECT_EQ(ui.state.notice_error, c.error) << c.data;
        // The answer is stored even when its notice is an error, so a later apply_client_update
        // judges the newest answer and not an older, better one.
        EXPECT_EQ(ui.state.client_latest, read_client_release(Json::parse(c.data)));
        EXPECT_FALSE(ui.state.client_armed);
        EXPECT_EQ(ui.state.client_staged, "0.1.7") << "a new check leaves a staged version alone";
    }
}

TEST_F(ClientUpdate, GuardsRunInOrder) {
    // Each row fails at one guard. The first carries a usable release, so only the missing backend
    // can stop it. The third shows that 1 does not pass for true here, unlike the staged flag in
    // the answer to client-update.
    const struct {
        const char* name;
        bool available;
        const char* client_latest;
        const char* notice;
    } cases[] = {
        {"no backend", false, R"({"available": true, "version": "0.1.9"})", "Windows 네이티브 엔진을 찾을 수 없습니다."},
        {"never checked", true, R"({})", "클라이언트 업데이트를 먼저 확인해야 합니다."},
        {"available not exactly true", true, R"({"available": 1, "version": "0.1.9"})", "클라이언트 업데이트를 먼저 확인해야 합니다."},
        {"same version", true, R"({"available": true, "version": "0.1.8", "current": "0.1.8"})", "이미 최신 클라이언트입니다."},
    };
    for (const auto& c : cases) {
        auto& ui = make(c.available);
        ui.state.client_latest = read_client_release(Json::parse(c.client_latest));
        // Already armed, so this single press would send client-update if a guard let it through.
        // The empty call list shows that the guard came first, and the flag shows that a guard
        // does not disarm.
        ui.state.client_armed = true;
        run(ui.apply_client_update());
        EXPECT_EQ(ui.state.notice, c.notice) << c.name;
        EXPECT_TRUE(ui.state.client_armed) << c.name;
        EXPECT_TRUE(bridge().calls.empty());
    }
    auto& ui = checked(R"({"available": true, "version": "0.1.9"})");
    run(ui.apply_client_update());
    EXPECT_TRUE(ui.state.client_armed) << "an absent current never equals a version";
}

TEST_F(ClientUpdate, TwoPressesStageTheVersion) {
    auto& ui = checked();
    // A result line left from an earlier attempt, which the arming press has to clear.
    ui.state.last_client_result = "✗ 이전";
    run(ui.apply_client_update());
    EXPECT_TRUE(ui.state.client_armed);
    EXPECT_EQ(ui.state.last_client_result, "");
    EXPECT_TRUE(bridge().calls.empty());

    bridge().hold("client-update");
    // Hold and answer work together: the second press sends its request and stays suspended, and
    // the prepared answer arrives only on release.
    bridge().answer("client-update", Json::parse(R"({"staged": true})"));
    auto updating = ui.apply_client_update();
    EXPECT_TRUE(ui.state.client_running);
    EXPECT_EQ(bridge().calls[0].args.dump(), R"({"confirmed":true})");
    run(ui.apply_client_update());  // a press while it runs does nothing
    EXPECT_EQ(bridge().calls.size(), 1u);
    bridge().release();
    await(std::move(updating));
    EXPECT_FALSE(ui.state.client_running);
    EXPECT_EQ(ui.state.client_staged, "0.1.9") << "the check's version when the answer has none";
    EXPECT_EQ(ui.state.last_client_result, "✓ 0.1.9 검증 완료 — 아래 버튼으로 재시작하면 스텔스 설치 후 자동 실행됩니다.");
    EXPECT_TRUE(ui.state.last_client_ok);
    // Success is told in the result line alone, so the notice stays empty.
    EXPECT_EQ(ui.state.notice, "");
}

TEST_F(ClientUpdate, TheStagedVersionIsTheAnswersWhenSetElseTheChecked) {
    // A set version wins over the checked one, and the number 2 becomes the text "2". Empty text
    // and null both count as unset and fall back to 0.1.9 from checked().
    const struct {
        const char* data;
        const char* staged;
    } cases[] = {
        {R"({"staged": true, "version": "0.1.9-r2"})", "0.1.9-r2"},
        {R"({"staged": 1, "version": 2})", "2"},
        {R"({"staged": true, "version": ""})", "0.1.9"},
        {R"({"staged": true, "version": null})", "0.1.9"},
    };
    for (const auto& c : cases) {
        auto& ui = checked();
        bridge().answer("client-update", Json::parse(c.data));
        // This press only arms; the next one sends the request that gets the answer.
        run(ui.apply_client_update());
        run(ui.apply_client_update());
        EXPECT_EQ(ui.state.client_staged, c.staged) << c.data;
        EXPECT_TRUE(ui.state.last_client_ok) << c.data;
    }
}

TEST_F(ClientUpdate, UpdateAnswersThatStageNothing) {
    // Only a refusal fills the notice, with the bridge's text, which also ends the result line. In
    // the other two rows the request succeeded but the flag was false or absent, so the result
    // line carries a general hint and the notice stays empty.
    const struct {
        FakeBridge::Reply reply;
        const char* line;
        const char* notice;
    } cases[] = {
        {{Kind::data, Json::parse(R"({"staged": false, "version": "0.1.9"})"), ""},
         "✗ 클라이언트 업데이트 실패 — 네이티브 엔진 응답을 확인하세요.", ""},
        {{Kind::data, Json::object(), ""}, "✗ 클라이언트 업데이트 실패 — 네이티브 엔진 응답을 확인하세요.", ""},
        {{Kind::rejected, Json::object(), "서명 검증 실패"}, "✗ 클라이언트 업데이트 실패 — 서명 검증 실패", "서명 검증 실패"},
    };
    for (const auto& c : cases) {
        auto& ui = checked();
        ui.state.client_staged = "0.1.8-old";
        if (c.reply.kind == Kind::data) bridge().answer("client-update", c.reply.data);
        else bridge().fail("client-update", c.reply.kind, c.reply.text);
        run(ui.apply_client_update());
        run(ui.apply_client_update());
        EXPECT_EQ(ui.state.last_client_result, c.line);
        EXPECT_FALSE(ui.state.last_client_ok);
        EXPECT_EQ(ui.state.notice, c.notice);
        EXPECT_EQ(ui.state.client_staged, "0.1.8-old") << "an earlier staged version stays";
    }
}

TEST_F(ClientUpdate, RestartThatDoesNotHappenKeepsTheStagedVersion) {
    const struct {
        FakeBridge::Reply reply;
        const char* line;
        const char* notice;
    } cases[] = {
        {{Kind::data, Json::object(), ""}, "✗ 재시작 실패 — 네이티브 엔진 응답을 확인하세요.", ""},
        {{Kind::rejected, Json::object(), "준비된 업데이트가 없습니다."}, "✗ 재시작 실패 — 준비된 업데이트가 없습니다.",
         "준비된 업데이트가 없습니다."},
    };
    for (const auto& c : cases) {
        auto& ui = make();
        // With no staged version this call returns before it reaches the bridge, so calls.at(0)
        // below belongs to the second call.
        run(ui.restart_client_update());
        EXPECT_TRUE(bridge().calls.empty()) << "nothing staged: nothing happens";
        ui.state.client_staged = "0.1.9";
        if (c.reply.kind == Kind::data) bridge().answer("client-restart", c.reply.data);
        else bridge().fail("client-restart", c.reply.kind, c.reply.text);
        run(ui.restart_client_update());
        const Json& args = bridge().calls.at(0).args;
        EXPECT_EQ(args.begin().key(), "confirmed");
        // The type is checked apart from the value, because JSON numbers compare by value and an
        // equal floating-point number would pass the next line.
        EXPECT_TRUE(args["parent_pid"].is_number_integer());
        EXPECT_EQ(args["parent_pid"], QCoreApplication::applicationPid());
        EXPECT_EQ(ui.state.last_client_result, c.line);
        EXPECT_EQ(ui.state.notice, c.notice);
        // The version stays staged and the window stays open, so the restart can be pressed again.
        EXPECT_EQ(ui.state.client_staged, "0.1.9");
        EXPECT_FALSE(page().closed);
    }
}

// Any set flag counts, as everywhere else: a number or a text, even "false", stages or restarts.
TEST(Records, ClientUpdateAndRestartAnswersReadTheirFlags) {
    // The version follows the same rule as the flag: 2 reads as "2", while 0 and empty text read
    // as unset. An object inside an array is not looked into, so the last row gives the same
    // result as an empty object.
    const struct {
        const char* data;
        bool staged;
        Shown version;
    } updates[] = {
        {"{}", false, std::nullopt},
        {R"({"staged": true})", true, std::nullopt},
        {R"({"staged": false, "version": "0.1.9"})", false, "0.1.9"},
        {R"({"staged": 1, "version": 2})", true, "2"},
        {R"({"staged": "false", "version": ""})", true, std::nullopt},
        {R"({"staged": 0, "version": 0})", false, std::nullopt},
        {R"([{"staged": true}])", false, std::nullopt},
    };
    for (const auto& c : updates) {
        EXPECT_EQ(read_staged_client_update(Json::parse(c.data)), (StagedClientUpdate{c.staged, c.version})) << c.data;
    }

    // Empty text and null are unset, a staged flag does not stand in for restarting, and a bare
    // text that spells the key is no object and reads as false.
    const struct {
        const char* data;
        bool restarting;
    } restarts[] = {
        {"{}", false},
        {R"({"restarting": true})", true},
        {R"({"restarting": false})", false},
        {R"({"restarting": 1})", true},
        {R"({"restarting": "false"})", true},
        {R"({"restarting": ""})", false},
        {R"({"restarting": null, "staged": true})", false},
        {R"("restarting")", false},
    };
    for (const auto& c : restarts) {
        EXPECT_EQ(read_client_restart(Json::parse(c.data)), ClientRestart{c.restarting}) << c.data;
    }
}

TEST(ClientRestart, EndsTheBackendItselfAndClosesTheWindow) {
    QTemporaryDir state;
    // A child process receives its environment when it starts, so both variables are set before
    // the first request can start the backend.
    qputenv("VELTRANO_SIM_STATE", state.path().toLocal8Bit());
    qputenv("VELTRANO_SIM_FAST", "1");
    ui::testing::HeadlessPage page;
    auto owned = std::make_unique<WindowsBridge>(Platform::windows, sim_executable());
    // Ownership moves into the controller on the next line and leaves owned empty. This reference
    // stays usable for as long as the controller keeps the bridge.
    WindowsBridge& bridge = *owned;
    VeltranoUI ui(page, Platform::windows, std::move(owned));
    await(ui.check_client());
    await(ui.apply_client_update());
    await(ui.apply_client_update());
    // Without a staged version the restart would return at once and the checks below would mean
    // nothing, so the test stops here and prints the notice.
    ASSERT_EQ(ui.state.client_staged, "0.1.9") << ui.state.notice;
    // Read before the restart, because that ends the process and its id could not be asked for
    // afterwards.
    const qint64 pid = bridge.process()->pid();
    await(ui.restart_client_update());
    EXPECT_EQ(ui.state.last_client_result, "✓ 0.1.9 설치를 위해 재시작합니다...");
    EXPECT_TRUE(ui.state.last_client_ok);
    // A restart that goes ahead uses up the staged version, whereas a failed one keeps it.
    EXPECT_EQ(ui.state.client_staged, "");
    EXPECT_TRUE(page.closed);
    EXPECT_TRUE(run_until([pid] { return process_gone(pid); })) << "the backend was ended and reaped";
    // The backend waits for the client's own process id before it installs.
    QFile record(state.filePath("restart-requested.json"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const Json request = Json::parse(record.readAll().toStdString());
    EXPECT_EQ(request["parent_pid"], QCoreApplication::applicationPid());
    // The id the client sent has to match the one recorded as the backend's actual parent.
    EXPECT_EQ(request["actual_parent_pid"], request["parent_pid"]);
    await(ui.shutdown());
    qunsetenv("VELTRANO_SIM_STATE");
}

}  // namespace
}  // namespace veltrano
