// The controller's construction, window class, screen switch and sign-in flag.

#include "controller/endpoints.hpp"
#include "tests/support/controller_fixture.hpp"

#include <functional>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Checks how the controller sets up its page, follows the window size, switches screens, passes on
// intents and closes. The tests build a controller with make() or ready(), then read its public
// state, the headless page's counters and the bridge's recorded operations. Requests are held on
// the bridge to look at the state while one runs, then released and awaited before the test goes
// on. Renders may be queued, so settle() comes before a render count is compared.
class ControllerState : public ControllerTest {};

TEST_F(ControllerState, ConstructionSetsUpThePageAndRendersOnceWithoutARequest) {
    auto& ui = make();
    EXPECT_EQ(page().title, "VELTRANO · 통합 클라이언트");
    EXPECT_EQ(page().theme, ui::Theme::dark);
    EXPECT_EQ(page().background, "#070E1B");
    EXPECT_EQ(page().padding, 0);
    EXPECT_EQ(page().spacing, 0);
    EXPECT_TRUE(page().on_resize && page().on_close && page().on_disconnect);
    ASSERT_EQ(page().services.size(), 1u);
    EXPECT_EQ(page().services[0], ui._launcher.get());
    // One render and no request: construction only draws, and the start-up requests wait for
    // bootstrap().
    EXPECT_EQ(page().updates, 1);
    EXPECT_TRUE(bridge().calls.empty());
    EXPECT_EQ(ui.state.active_tab, 0);
    EXPECT_FALSE(ui.remember.checked());
}

TEST_F(ControllerState, WindowClassFromThePageSizeAtConstruction) {
    // A width below 790 is mobile, so 789.5 is and 790 is not. The height loses its fraction,
    // 719.6 giving 719, and is raised to at least 420, so 300 gives 420. Zero and an absent size
    // are treated alike: wide, with a height of 720.
    const struct {
        std::optional<double> width, height;
        bool mobile;
        int viewport;
    } cases[] = {
        {0, 0, false, 720},         {std::nullopt, std::nullopt, false, 720},
        {1280, 300, false, 420},    {789, 800, true, 800},
        {789.5, 800, true, 800},    {790, 719.6, false, 719},
        {420, 860, true, 860},
    };
    for (const auto& c : cases) {
        auto& ui = make(true, c.width, c.height);
        EXPECT_EQ(ui.state.mobile, c.mobile) << c.width.value_or(-1);
        EXPECT_EQ(ui.state.viewport_height, c.viewport) << c.height.value_or(-1);
    }
}

TEST_F(ControllerState, ResizeRendersOnlyWhenTheWindowClassChanges) {
    // Each row starts wide at 800 by 800. A size in the event is used first, then the page's, and
    // an absent or zero event size falls through. If neither has a height, the old 800 stays. A
    // render follows when mobile or the usable height changes: 300 gives 420 and renders although
    // the window stays wide, while 795 changes neither.
    const struct {
        const char* name;
        std::optional<double> page_width, page_height;  // what the page reports after the resize
        ui::ResizeEvent event;
        bool mobile;
        int viewport;
        bool renders;
    } cases[] = {
        {"800 to 780 turns narrow", 780, 800, {780, 800}, true, 800, true},
        {"800 to 795 keeps wide", 795, 800, {795, 800}, false, 800, false},
        {"height 300 gives 420", 800, 300, {800, 300}, false, 420, true},
        {"789.5 is narrow", 789.5, 800, {789.5, 800}, true, 800, true},
        {"event without size keeps page width and height", 700, std::nullopt, {}, true, 800, true},
        {"no size anywhere counts as 980 wide", std::nullopt, std::nullopt, {}, false, 800, false},
        {"zero event size falls back to the page", 760, 650, {0, 0}, true, 650, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make(true, 800, 800);
        // Taken after construction, whose own render must not count as a reaction to the resize.
        const int before = page().updates;
        page().resize(c.page_width, c.page_height, c.event);
        settle();
        EXPECT_EQ(ui.state.mobile, c.mobile);
        EXPECT_EQ(ui.state.viewport_height, c.viewport);
        EXPECT_EQ(page().updates > before, c.renders);
    }
}

TEST_F(ControllerState, SwitchToChangesScreenDisarmsAndClearsTheNotice) {
    auto& ui = make();
    ui.state.patch_armed = ui.state.downgrade_armed = ui.state.client_armed = true;
    ui.inform("오류", true);
    // Lets the render asked for by inform() happen now, so it is not counted against switch_to
    // below.
    settle();
    const int before = page().updates;
    // Both values are refused before any state is touched, which is why the arming set above
    // survives.
    for (int invalid : {5, -1}) ui.switch_to(invalid);
    settle();
    EXPECT_EQ(page().updates, before) << "an unknown screen changes nothing and renders nothing";
    EXPECT_TRUE(ui.state.patch_armed);

    // Choosing the current screen is not skipped: it still disarms all three actions, clears the
    // notice and renders once.
    ui.switch_to(0);  // the screen already shown
    settle();
    EXPECT_EQ(ui.state.active_tab, 0);
    EXPECT_FALSE(ui.state.patch_armed || ui.state.downgrade_armed || ui.state.client_armed);
    EXPECT_EQ(ui.state.notice, "");
    EXPECT_TRUE(ui.state.notice_error) << "the error mark is set anew by the next notice";
    EXPECT_EQ(page().updates, before + 1);
    ui.switch_to(3);
    EXPECT_EQ(ui.state.active_tab, 3);

    // While the window waits to close, the notice that says so stays on every screen.
    ui.state.closing = true;
    ui.state.notice = "작업이 끝나면 창을 닫습니다.";
    for (int tab : {2, 0, 4}) {
        ui.switch_to(tab);
        EXPECT_EQ(ui.state.notice, "작업이 끝나면 창을 닫습니다.") << tab;
    }
}

TEST_F(ControllerState, LinkedFollowsAuthorizedBeforeIsAuthorized) {
    // When the authorized key is present it decides alone, even as false or null, and
    // is_authorized counts only when that key is missing. The text "yes" counts as set and 0 does
    // not. Without a backend the result is false whatever the status says.
    const struct {
        const char* status;
        bool available;
        bool linked;
    } cases[] = {
        {R"({"authorized": true})", true, true},
        {R"({"authorized": true})", false, false},
        {R"({"authorized": false, "is_authorized": true})", true, false},
        {R"({"authorized": null, "is_authorized": true})", true, false},
        {R"({"is_authorized": true})", true, true},
        {R"({"is_authorized": "yes"})", true, true},
        {R"({"authorized": 0})", true, false},
        {R"({})", true, false},
    };
    for (const auto& c : cases) {
        auto& ui = make(c.available);
        ui.state.status = read_status(Json::parse(c.status));
        EXPECT_EQ(ui.linked(), c.linked) << c.status << " available=" << c.available;
    }
}

TEST_F(ControllerState, InputControlsAreDisabledForGoodWithoutABackendAndKeepTheirText) {
    auto& offline = make(false);
    for (bool enabled : {offline.identity.enabled(), offline.password.enabled(), offline.remember.enabled()}) {
        EXPECT_FALSE(enabled);
    }
    auto& ui = make(true);
    EXPECT_TRUE(ui.identity.enabled() && ui.password.enabled() && ui.remember.enabled());
    ui.identity.set_text("  player ");
    ui.password.set_text("secret");
    ui.remember.set_checked(true);
    // Switching and rendering draw the page anew, but the three controls are members of the
    // controller, so typed text survives, spaces included.
    ui.switch_to(3);
    ui.render();
    EXPECT_EQ(ui.identity.text(), "  player ");
    EXPECT_EQ(ui.password.text(), "secret");
    EXPECT_TRUE(ui.remember.checked());
}

TEST_F(ControllerState, InputControlsStayUsableWhileARequestRuns) {
    auto& ui = make();
    bridge().hold("discover");
    auto discovering = ui.discover_games();
    // Stops the test if the request is not really running, since the next check would then prove
    // nothing.
    ASSERT_TRUE(ui.state.busy);
    EXPECT_TRUE(ui.identity.enabled() && ui.password.enabled() && ui.remember.enabled());
    bridge().release();
    await(std::move(discovering));
}

TEST_F(ControllerState, ScreensChangeWhileARequestRuns) {
    auto& ui = make();
    bridge().hold("latest");
    auto checking = ui.check_latest();
    ASSERT_TRUE(ui.state.busy);
    // go_to only returns a callable for the given screen; the second pair of brackets runs it.
    ui.intents().go_to(2)();
    EXPECT_EQ(ui.state.active_tab, 2);
    bridge().release();
    await(std::move(checking));
}

// The views only name an intent; each must reach its own action.
TEST_F(ControllerState, EachIntentStartsItsAction) {
    using Ops = std::vector<std::string>;
    // ask triggers one intent and done recognises the effect of that action alone. The operation
    // lists are compared whole, so a stray request fails the row; sign_in, for example, has to
    // send login and then status. The patch, downgrade and client update rows look for the armed
    // flag, because one press sends nothing.
    const struct {
        const char* name;
        std::function<void(const Intents&)> ask;
        std::function<bool(VeltranoUI&, FakeBridge&)> done;
    } cases[] = {
        {"switch_to", [](const Intents& i) { i.switch_to(3); }, [](VeltranoUI& ui, FakeBridge&) { return ui.state.active_tab == 3; }},
        {"go_to", [](const Intents& i) { i.go_to(1)(); }, [](VeltranoUI& ui, FakeBridge&) { return ui.state.active_tab == 1; }},
        {"select_game", [](const Intents& i) { i.select_game("D:/B"); },
         [](VeltranoUI& ui, FakeBridge&) { return ui.state.selected_game == "D:/B"; }},
        {"toggle_auto", [](const Intents& i) { i.toggle_auto(true); },
         [](VeltranoUI& ui, FakeBridge& b) { return b.ops() == Ops{"set-auto"} && ui.state.settings.auto_update; }},
        {"refresh_account", [](const Intents& i) { i.refresh_account(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"status"}; }},
        {"sign_in", [](const Intents& i) { i.sign_in(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"login", "status"}; }},
        {"sign_out", [](const Intents& i) { i.sign_out(); }, [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"logout"}; }},
        {"discover_games", [](const Intents& i) { i.discover_games(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"discover"}; }},
        {"check_latest", [](const Intents& i) { i.check_latest(); }, [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"latest"}; }},
        {"check_previous", [](const Intents& i) { i.check_previous(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"previous"}; }},
        {"apply_patch", [](const Intents& i) { i.apply_patch(); }, [](VeltranoUI& ui, FakeBridge&) { return ui.state.patch_armed; }},
        {"apply_downgrade", [](const Intents& i) { i.apply_downgrade(); },
         [](VeltranoUI& ui, FakeBridge&) { return ui.state.downgrade_armed; }},
        {"refresh_settings", [](const Intents& i) { i.refresh_settings(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"settings"}; }},
        {"check_client", [](const Intents& i) { i.check_client(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"client-latest"}; }},
        {"apply_client_update", [](const Intents& i) { i.apply_client_update(); },
         [](VeltranoUI& ui, FakeBridge&) { return ui.state.client_armed; }},
        {"restart_client_update", [](const Intents& i) { i.restart_client_update(); },
         [](VeltranoUI&, FakeBridge& b) { return b.ops() == Ops{"client-restart"}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = ready();
        // This game, the release, the staged version and the typed sign-in satisfy the conditions
        // of the various actions, so each row can run from the same starting state.
        ui.state.games.push_back({"Tacticool", "D:/B"});
        ui.state.client_latest = read_client_release(Json::parse(R"({"available": true, "version": "0.1.9", "current": "0.1.8"})"));
        ui.state.client_staged = "0.1.9";
        ui.identity.set_text("pilot");
        ui.password.set_text("123456789012");
        c.ask(ui.intents());
        // ask returns no task to await, so the effect is polled. Waiting until busy is false as
        // well lets the request finish before the next row builds its controller.
        EXPECT_TRUE(run_until([&] { return !ui.state.busy && c.done(ui, bridge()); })) << ::testing::PrintToString(bridge().ops());
    }
    auto& ui = make();
    ui.intents().open_portal();
    EXPECT_TRUE(run_until([&] { return page().launcher->opened == std::vector<std::string>{PORTAL_URL}; }));
    // The views receive the controller's own controls, not copies, so what is typed there is what
    // sign_in reads.
    EXPECT_EQ(ui.intents().identity, &ui.identity);
    EXPECT_EQ(ui.intents().password, &ui.password);
    EXPECT_EQ(ui.intents().remember, &ui.remember);
}

TEST_F(ControllerState, ClosingDuringARequestSaysSoAndStartsNothingMore) {
    auto& ui = make();
    run(ui.shutdown());
    EXPECT_TRUE(ui.state.closing);
    EXPECT_EQ(ui.state.notice, "") << "nothing to wait for, nothing to say";

    auto& patching_ui = ready();
    bridge().hold("patch");
    // This press arms and the next one sends the patch, which is held so that shutdown() has
    // something to wait for.
    run(patching_ui.apply_patch());
    auto patching = patching_ui.apply_patch();
    auto closing = patching_ui.shutdown();
    EXPECT_TRUE(patching_ui.state.closing);
    // The notice is set before the wait begins, so it can be read while the patch is still held.
    EXPECT_EQ(patching_ui.state.notice, "작업이 끝나면 창을 닫습니다.");
    EXPECT_FALSE(patching_ui.state.notice_error);
    bridge().release();
    await(std::move(patching));
    await(std::move(closing));
    EXPECT_EQ(bridge().closes, 1);
    // Both calls come after the close, and the operation list below still has to hold only the
    // patch.
    run(patching_ui.check_latest());
    run(patching_ui.refresh_account());
    EXPECT_EQ(bridge().ops(), (std::vector<std::string>{"patch"})) << "nothing more starts after the close";
}

TEST_F(ControllerState, CloseAndDisconnectBothCloseTheBridge) {
    make();
    run(page().on_close());
    run(page().on_disconnect());
    // Each handler reaches the bridge, so closing the window and then losing the page closes it
    // twice.
    EXPECT_EQ(bridge().closes, 2);
}

TEST_F(ControllerState, AnActionEndingAfterTheCloseStartsNoNewRequest) {
    auto& ui = make();
    // Signed in, with a release available and a game selected: what apply_patch needs for the
    // first press to arm and the second to send.
    ui.state.status = read_status(Json::parse(R"({"authorized": true})"));
    ui.state.latest = read_release(Json::parse(R"({"available": true, "version": "2.2"})"));
    ui.state.games = {{"Tacticool", "C:/G"}};
    ui.state.selected_game = "C:/G";
    bridge().hold("patch");
    run(ui.apply_patch());
    auto patching = ui.apply_patch();
    auto closing = page().on_close();
    bridge().release();
    await(std::move(patching));
    await(std::move(closing));
    // The result of the patch is still recorded after the close; only the settings request that
    // would follow a success is dropped.
    EXPECT_EQ(ui.state.last_patch_result, "✓ 패치 완료 — 2.2 설치됨. 게임을 실행할 수 있습니다.");
    EXPECT_EQ(bridge().ops(), std::vector<std::string>{"patch"}) << "no settings reload after the close";
}

TEST_F(ControllerState, ALongActionRefusesTheSessionEndShowsOnTheTaskbarAndAsksForAttentionOnceEnded) {
    using Changes = std::vector<bool>;
    using Blocks = std::vector<std::optional<std::string>>;
    // The three rows also end in three ways: plainly, refused, and with a close in between. The
    // session block and the taskbar mark must be lifted in each case.
    const struct {
        const char* op;
        QCoro::Task<> (VeltranoUI::*press)();
        bool refused;
        bool closed_meanwhile;
        const char* reason;  // names what runs
    } cases[] = {
        {"patch", &VeltranoUI::apply_patch, false, false, "게임 패치를 설치하는 중입니다"},
        {"downgrade", &VeltranoUI::apply_downgrade, true, false, "이전 패치로 되돌리는 중입니다"},
        {"client-update", &VeltranoUI::apply_client_update, false, true, "클라이언트 업데이트를 내려받아 검증하는 중입니다"},
    };
    for (const auto& c : cases) {
        // Made optional so it can stand in the list of blocks, where an empty entry means the
        // block was lifted.
        const std::optional<std::string> reason = c.reason;
        auto& ui = ready();
        ui.state.client_latest = read_client_release(Json::parse(R"({"available": true, "version": "0.1.9", "current": "0.1.8"})"));
        run((ui.*c.press)());
        EXPECT_EQ(page().session_end_blocks, Blocks{}) << c.op << ": arming starts nothing";
        EXPECT_EQ(page().long_action_changes, Changes{}) << c.op;

        bridge().hold(c.op);
        if (c.refused) bridge().fail(c.op, FakeBridge::Kind::rejected, "거부");
        auto running = (ui.*c.press)();
        // Checked before settle(), so the block has to be in place as soon as the request starts
        // and not only after the next render.
        EXPECT_EQ(page().session_end_blocks, Blocks{reason}) << c.op;
        if (c.closed_meanwhile) run(ui.shutdown());
        settle();
        EXPECT_EQ(page().session_end_blocks, Blocks{reason}) << c.op << ": renders and a close leave it refused";
        EXPECT_EQ(page().long_action_changes, Changes{true}) << c.op;
        EXPECT_EQ(page().attention_requests, 0) << c.op << ": nothing to see before the end";

        bridge().release();
        await(std::move(running));
        // The lists keep the order of changes, so equality shows one block followed by one
        // release, with no repeats from the renders in between.
        EXPECT_EQ(page().session_end_blocks, (Blocks{reason, std::nullopt})) << c.op;
        EXPECT_EQ(page().long_action_changes, (Changes{true, false})) << c.op;
        EXPECT_EQ(page().attention_requests, 1) << c.op << ": however it ended";
    }

    auto& ui = make();
    run(ui.bootstrap());
    run(ui.check_previous());
    run(ui.check_client());
    EXPECT_EQ(page().session_end_blocks, Blocks{}) << "short requests leave the session alone";
    EXPECT_EQ(page().long_action_changes, Changes{});
    EXPECT_EQ(page().attention_requests, 0) << "and ask for no attention";
}

}  // namespace
}  // namespace veltrano
