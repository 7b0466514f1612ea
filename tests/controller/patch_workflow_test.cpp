// Patch and rollback: gates in order, the two-step confirmation and the result line.

#include "tests/support/controller_fixture.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Kind = FakeBridge::Kind;

// Presses the patch and rollback actions and follows them through the gates, the arming, the
// request and the result line. ready() supplies a client that passes the gates, with 2.2 as latest
// and 2.1 as previous release; a test then breaks or scripts what it needs. The first press that
// gets through only arms, the second sends the request, and a success is followed by a settings
// reload. Each action has its own armed and running flags, but they share one result line.
class PatchWorkflow : public ControllerTest {};

TEST_F(PatchWorkflow, GatesStopAPressInOrderAndLeaveItArmed) {
    // The table keeps the raw pointer from c_str(), so this copy has to outlive the loops.
    const std::string sign_in_first = SIGN_IN_FIRST;
    const struct {
        const char* name;
        std::function<void(VeltranoUI&)> break_it;
        const char* patch_notice;
        const char* downgrade_notice;
        bool available = true;
    } cases[] = {
        {"bridge missing", [](VeltranoUI&) {}, "Windows 네이티브 패치 엔진을 찾을 수 없습니다. 설치 파일 구성을 확인하세요.",
         "Windows 네이티브 패치 엔진을 찾을 수 없습니다. 설치 파일 구성을 확인하세요.", false},
        {"not published even with a version",
         [](VeltranoUI& ui) {
             ui.state.latest = read_release(Json::parse(R"({"available": false, "version": "2.2"})"));
             ui.state.previous = read_release(Json::parse(R"({"available": false, "version": "2.1"})"));
             // Signing out as well shows the order: the notice is still about publication, so that
             // gate is asked before the sign-in.
             ui.state.status = AccountStatus{};
         },
         "패치 파일이 아직 서버에 게시되지 않았습니다. 운영자 배포가 완료돼야 설치할 수 있습니다.", "보관된 이전 서명 패치가 없습니다."},
        {"never queried",
         [](VeltranoUI& ui) {
             ui.state.latest = Release{};
             ui.state.previous = Release{};
         },
         "최신 패치를 먼저 확인해야 합니다.", "이전 패치를 먼저 확인해야 합니다."},
        {"available set but no version",
         [](VeltranoUI& ui) {
             // "yes" is a set value other than true. Without a version, both it and true end in
             // the same notice as a release that was never queried.
             ui.state.latest = read_release(Json::parse(R"({"available": true})"));
             ui.state.previous = read_release(Json::parse(R"({"available": "yes"})"));
         },
         "최신 패치를 먼저 확인해야 합니다.", "이전 패치를 먼저 확인해야 합니다."},
        {"signed out", [](VeltranoUI& ui) { ui.state.status = AccountStatus{}; }, sign_in_first.c_str(), sign_in_first.c_str()},
        {"no installation chosen", [](VeltranoUI& ui) { ui.state.selected_game.clear(); },
         "게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.", "게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool downgrade : {false, true}) {
            if (c.available) {
                ready();
            } else {
                auto& offline = make(false);
                // The offline client gets usable releases, so that the missing bridge is what
                // stops the press.
                offline.state.latest = read_release(Json::parse(R"({"available": true, "version": "2.2"})"));
                offline.state.previous = offline.state.latest;
            }
            c.break_it(this->ui());
            auto& pressed = this->ui();
            // With both flags set, a press that got past the gates would send at once; the empty
            // call list below shows that the gates are asked on the confirming press too. The old
            // result has to survive, as a press that arms would clear it.
            pressed.state.patch_armed = pressed.state.downgrade_armed = true;
            pressed.state.last_patch_result = "✓ 이전 결과";
            run(downgrade ? pressed.apply_downgrade() : pressed.apply_patch());
            EXPECT_EQ(pressed.state.notice, downgrade ? c.downgrade_notice : c.patch_notice);
            EXPECT_TRUE(pressed.state.notice_error);
            EXPECT_TRUE(pressed.state.patch_armed && pressed.state.downgrade_armed) << "a press at a gate leaves the action armed";
            EXPECT_EQ(pressed.state.last_patch_result, "✓ 이전 결과");
            EXPECT_TRUE(bridge().calls.empty());
        }
    }
}

TEST_F(PatchWorkflow, AConfirmedPatchRendersAtMostOncePerTurn) {
    auto& ui = ready();
    ui.switch_to(2);
    bridge().answer("patch", Json::parse(R"({"version": "2.2"})"));
    bridge().answer("settings", Json::parse(R"({"installed_version": "2.2"})"));
    // Without the hold the request could finish before a render, and the running button might
    // never be seen.
    bridge().hold("patch");
    settle();
    const int before = page().updates;
    run(ui.apply_patch());
    auto patching = ui.apply_patch();
    settle();
    const ui::Node* running = ui::testing::find_button(screen(), "확인 후 설치 실행 진행 중...");
    EXPECT_TRUE(running && !ui::testing::is_enabled(*running)) << "the running state is on screen";
    bridge().release();
    await(std::move(patching));
    settle();
    EXPECT_EQ(ui.state.last_patch_result, "✓ 패치 완료 — 2.2 설치됨. 게임을 실행할 수 있습니다.");
    EXPECT_EQ(page().updates_in_a_busy_turn, 0);
    // Armed, running, and done with the settings reloaded: a render for each turn that changed something.
    EXPECT_LE(page().updates - before, 4);
}

TEST_F(PatchWorkflow, APressWhileAnyRequestRunsDoesNothingAtAll) {
    auto& ui = ready();
    // The client is ready, so without the busy check the first press would arm and render. The
    // held settings request keeps the one slot taken until the release, and the presses are
    // dropped without a notice.
    bridge().hold("settings");
    auto loading = ui.refresh_settings();
    ui.inform("그대로");
    settle();
    const int renders = page().updates;
    run(ui.apply_patch());
    run(ui.apply_downgrade());
    EXPECT_EQ(page().updates, renders);
    EXPECT_EQ(ui.state.notice, "그대로");
    EXPECT_FALSE(ui.state.patch_armed || ui.state.downgrade_armed);
    bridge().release();
    await(std::move(loading));
}

TEST_F(PatchWorkflow, AvailableThatIsSetButNotTrueStillPassesWithAVersion) {
    auto& ui = ready();
    // check_latest reports this kind of answer as invalid but still stores it. The patch gate
    // turns away a release marked false or one without a version, so 1 with "2.2" gets through and
    // arms.
    ui.state.latest = read_release(Json::parse(R"({"available": 1, "version": "2.2"})"));
    run(ui.apply_patch());
    EXPECT_TRUE(ui.state.patch_armed);
}

TEST_F(PatchWorkflow, FirstPressArmsSecondPressSendsPathAndConfirmation) {
    auto& ui = ready();
    ui.state.last_patch_result = "✗ 패치 실패 — 이전";
    // A press that arms also clears the line of the previous run.
    run(ui.apply_patch());
    EXPECT_TRUE(ui.state.patch_armed);
    EXPECT_EQ(ui.state.last_patch_result, "");
    EXPECT_TRUE(bridge().calls.empty());

    run(ui.apply_downgrade());
    EXPECT_TRUE(ui.state.patch_armed && ui.state.downgrade_armed) << "both can be armed at once";

    bridge().hold("patch");
    bridge().answer("patch", Json::parse(R"({"version": "2.2-hotfix"})"));
    bridge().answer("settings", Json::parse(R"({"installed_version": "2.2-hotfix"})"));
    auto patching = ui.apply_patch();
    // The checks up to the release run while the request is held. Confirming uses up the patch's
    // arming at once, so a later patch needs two presses again, and leaves the downgrade's alone.
    EXPECT_FALSE(ui.state.patch_armed);
    EXPECT_TRUE(ui.state.patch_running);
    EXPECT_TRUE(ui.state.downgrade_armed);
    EXPECT_EQ(bridge().calls[0].args.dump(), R"({"path":"C:/Games/Tacticool","confirmed":true})");
    bridge().release();
    await(std::move(patching));
    EXPECT_FALSE(ui.state.patch_running);
    EXPECT_EQ(ui.state.last_patch_result, "✓ 패치 완료 — 2.2-hotfix 설치됨. 게임을 실행할 수 있습니다.");
    EXPECT_TRUE(ui.state.last_patch_ok);
    // A patch's progress notice stays after its own success, so the empty notice is what the
    // settings reload that follows leaves.
    EXPECT_EQ(ui.state.notice, "");
    EXPECT_EQ(bridge().ops(), (std::vector<std::string>{"patch", "settings"}));
    EXPECT_EQ(ui.state.settings.installed_version, "2.2-hotfix");
}

TEST_F(PatchWorkflow, APathWithControlsGoesBackByteForByte) {
    auto& ui = ready();
    const std::string path = "C:/Games/\u202Eexe.tacticool\u202C/x";
    // The entry is put in the list first because select_game accepts only listed paths. The
    // direction marks must reach the bridge unaltered, since a path without them would name
    // another folder.
    ui.state.games = {{"Tacti\u202Ecool", path}};
    ui.select_game(path);
    ASSERT_EQ(ui.state.selected_game, path);
    run(ui.apply_patch());
    run(ui.apply_patch());
    ASSERT_FALSE(bridge().calls.empty());
    EXPECT_EQ(bridge().calls.at(0).args["path"], path);
}

TEST_F(PatchWorkflow, ResultLinesNameTheRightVersionOrFailure) {
    // The version comes from the answer if set, otherwise from the release the action used: 2.2
    // from latest for a patch, 2.1 from previous for a rollback whose answer holds "". The number
    // 2.5 is shown as its text. A refusal without text gets a fixed hint, so the line never ends
    // after the dash.
    const struct {
        const char* name;
        bool downgrade;
        FakeBridge::Reply reply;
        const char* line;
        bool ok;
    } cases[] = {
        {"answer without version names the record", false, {Kind::data, Json::object(), ""},
         "✓ 패치 완료 — 2.2 설치됨. 게임을 실행할 수 있습니다.", true},
        {"rollback names the previous record", true, {Kind::data, Json::parse(R"({"version": ""})"), ""},
         "✓ 다운그레이드 완료 — 2.1 설치됨. 게임을 실행할 수 있습니다.", true},
        {"a version that is no text reads as shown", false, {Kind::data, Json::parse(R"({"version": 2.5})"), ""},
         "✓ 패치 완료 — 2.5 설치됨. 게임을 실행할 수 있습니다.", true},
        {"refusal repeats the notice", false, {Kind::rejected, Json::object(), "게임이 실행 중입니다."},
         "✗ 패치 실패 — 게임이 실행 중입니다.", false},
        {"empty refusal falls back", true, {Kind::rejected, Json::object(), ""},
         "✗ 다운그레이드 실패 — 네이티브 엔진 응답을 확인하세요.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = ready();
        const char* op = c.downgrade ? "downgrade" : "patch";
        if (c.reply.kind == Kind::data) bridge().answer(op, c.reply.data);
        else bridge().fail(op, c.reply.kind, c.reply.text);
        for (int press = 0; press < 2; ++press) run(c.downgrade ? ui.apply_downgrade() : ui.apply_patch());
        EXPECT_EQ(ui.state.last_patch_result, c.line);
        EXPECT_EQ(ui.state.last_patch_ok, c.ok);
        EXPECT_FALSE(ui.state.patch_running || ui.state.downgrade_running);
    }
}

TEST(InstalledPatch, NamesTheVersionOnlyWhenItIsSet) {
    // null, "", 0 and false count as not set, while true reads as "true" and a list or object as
    // its compact JSON. latest_version is not consulted, unlike in read_release, so an answer with
    // only that key names no installed version. A root that is not an object gives none either.
    const struct {
        const char* data;
        Shown version;
    } cases[] = {
        {R"({"version": "2.2-hotfix", "installed": true})", "2.2-hotfix"},
        {R"({})", std::nullopt},
        {R"({"latest_version": "2.2"})", std::nullopt},
        {R"({"version": null})", std::nullopt},
        {R"({"version": ""})", std::nullopt},
        {R"({"version": 0})", std::nullopt},
        {R"({"version": false})", std::nullopt},
        {R"({"version": 3})", "3"},
        {R"({"version": true})", "true"},
        {R"({"version": ["2.2"]})", R"(["2.2"])"},
        {R"({"version": {"major": 2}})", R"({"major":2})"},
        {R"("2.2")", std::nullopt},
        {R"([{"version": "2.2"}])", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_installed_patch(Json::parse(c.data)), InstalledPatch{c.version}) << c.data;
    }
}

TEST_F(PatchWorkflow, UnavailableBridgeDuringThePatchForgetsTheSignIn) {
    auto& ui = ready();
    bridge().fail("patch", Kind::unavailable, "네이티브 브리지와 통신할 수 없습니다.");
    run(ui.apply_patch());
    run(ui.apply_patch());
    EXPECT_EQ(ui.state.last_patch_result, "✗ 패치 실패 — 네이티브 브리지와 통신할 수 없습니다.");
    EXPECT_FALSE(ui.linked());
    // The lost sign-in acts on the next press, which stops at the gate instead of arming again.
    run(ui.apply_patch());
    EXPECT_EQ(ui.state.notice, SIGN_IN_FIRST);
}

TEST_F(PatchWorkflow, ASettingsReloadFailingAfterSuccessKeepsTheSuccessLine) {
    auto& ui = ready();
    // The result line and the notice are separate. The failed reload writes only the notice, so a
    // finished patch is not reported as failed.
    bridge().fail("settings", Kind::rejected, "설정을 읽지 못했습니다.");
    run(ui.apply_patch());
    run(ui.apply_patch());
    EXPECT_EQ(ui.state.last_patch_result, "✓ 패치 완료 — 2.2 설치됨. 게임을 실행할 수 있습니다.");
    EXPECT_TRUE(ui.state.last_patch_ok);
    EXPECT_EQ(ui.state.notice, "설정을 읽지 못했습니다.");
}

TEST_F(PatchWorkflow, CheckPreviousStoresAndReports) {
    const struct {
        const char* data;
        const char* notice;
        bool error;
    } cases[] = {
        {R"({"available": false})", "보관된 이전 서명 패치가 없습니다.", true},
        {R"({"available": true, "latest_version": "2.0"})", "이전 서명 패치 2.0 확인 완료.", false},
        {R"({"available": 1, "version": "2.0"})", "서버의 이전 패치 정보가 비어 있거나 올바르지 않습니다.", true},
    };
    for (const auto& c : cases) {
        auto& ui = ready();
        // Both flags start set: storing a previous release disarms the downgrade, while the patch,
        // which goes by latest, stays armed. The release is stored even when the notice is an
        // error.
        ui.state.downgrade_armed = ui.state.patch_armed = true;
        bridge().answer("previous", Json::parse(c.data));
        run(ui.check_previous());
        EXPECT_EQ(ui.state.notice, c.notice);
        EXPECT_EQ(ui.state.notice_error, c.error);
        EXPECT_EQ(ui.state.previous, read_release(Json::parse(c.data)));
        EXPECT_FALSE(ui.state.downgrade_armed);
        EXPECT_TRUE(ui.state.patch_armed);
    }
    auto& offline = make(false);
    run(offline.check_previous());
    EXPECT_EQ(offline.state.notice, "Windows 네이티브 엔진이 연결되지 않아 이전 패치를 확인할 수 없습니다.");
}

}  // namespace
}  // namespace veltrano
