// Start-up and the loaders: what each stores, which notice it leaves, and the game entries.

#include "controller/client_state.hpp"
#include "tests/support/controller_fixture.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Kind = FakeBridge::Kind;

// Drives the controller's loaders against a fake bridge and checks what they leave behind. A
// fixture test builds a client with make(), queues answers or failures by operation name, runs a
// loader to its end and reads ui.state and the recorded calls; replies have to be queued before
// the run. The plain tests feed parsed JSON straight to the read functions. Loader tests compare
// stored state with those same readers, so the tables here are what pins the readers themselves.
class Loaders : public ControllerTest {};

// The refused settings step leaves an error notice, yet discover and latest still go out. The
// success of the last step then replaces both the text and the error flag, so the refusal is no
// longer visible at the end.
TEST_F(Loaders, BootstrapRunsTheFourStepsInOrderAndAFailedStepDoesNotStopIt) {
    auto& ui = make();
    bridge().answer("status", Json::parse(R"({"authorized": true, "identity": "p"})"));
    bridge().fail("settings", Kind::rejected, "설정 거부");
    bridge().answer("discover", Json::parse(R"({"games": ["C:/A"]})"));
    bridge().answer("latest", Json::parse(R"({"available": true, "version": "2.1"})"));
    run(ui.bootstrap());
    EXPECT_EQ(bridge().ops(), (std::vector<std::string>{"status", "settings", "discover", "latest"}));
    EXPECT_TRUE(ui.linked());
    EXPECT_EQ(ui.state.selected_game, "C:/A");
    EXPECT_EQ(ui.state.notice, "서명된 Windows 패치 2.1 확인 완료.");
    EXPECT_FALSE(ui.state.notice_error);
}

// check_latest called alone without a backend does leave a notice, as a later test shows, so
// bootstrap has to stay quiet itself rather than let its steps report.
TEST_F(Loaders, BootstrapWithoutABackendMakesNoRequestAndShowsNoNotice) {
    auto& ui = make(false);
    run(ui.bootstrap());
    EXPECT_TRUE(bridge().calls.empty());
    EXPECT_EQ(ui.state.notice, "");
}

TEST_F(Loaders, WhenEveryStepFailsTheLastFailureStays) {
    auto& ui = make();
    // Each failure writes over the notice of the one before. Four recorded calls show that an
    // unavailable bridge does not cut the sequence short either.
    for (const char* op : {"status", "settings", "discover", "latest"}) {
        bridge().fail(op, Kind::unavailable, std::string(op) + " 실패");
    }
    run(ui.bootstrap());
    EXPECT_EQ(bridge().calls.size(), 4u);
    EXPECT_EQ(ui.state.notice, "latest 실패");
}

TEST_F(Loaders, RememberedIdentityFillsOnlyAnEmptyField) {
    // Typed text of blanks alone counts as empty, so "   " is replaced, while the remembered " kim
    // " goes in with its blanks. A remembered value that is empty, null or not a text is ignored.
    // The remember box is ticked only where the field was filled: "lee" stays and the box stays
    // clear.
    const struct {
        const char* typed;
        const char* status;
        const char* identity;
        bool ticked;
    } cases[] = {
        {"", R"({"remembered_identity": "kim@veltrano.test"})", "kim@veltrano.test", true},
        {"   ", R"({"remembered_identity": " kim "})", " kim ", true},
        {"lee", R"({"remembered_identity": "kim"})", "lee", false},
        {"", R"({"remembered_identity": ""})", "", false},
        {"", R"({"remembered_identity": 7})", "", false},
        {"", R"({"remembered_identity": null})", "", false},
        // Characters that reorder or hide in what the field shows: put in exactly as received (the
        // field names them beside it).
        {"", R"({"remembered_identity": "user\u202emoc.evil@demo"})", "user\u202emoc.evil@demo", true},
        {"", R"({"remembered_identity": "demo\u200b@veltrano.test"})", "demo\u200b@veltrano.test", true},
    };
    for (const auto& c : cases) {
        auto& ui = make();
        ui.identity.set_text(c.typed);
        bridge().answer("status", Json::parse(c.status));
        run(ui.refresh_account());
        EXPECT_EQ(ui.identity.text(), c.identity) << c.status;
        EXPECT_EQ(ui.remember.checked(), c.ticked) << c.status;
        EXPECT_EQ(ui.state.status, read_status(Json::parse(c.status)));
    }
}

TEST_F(Loaders, AStoredAnswerReplacesTheOldOneWhole) {
    auto& ui = make();
    bridge().answer("settings", Json::parse(R"({"installed_version": "1", "auto_update": true})"));
    // Two answers queued for one operation are handed out in order, one per refresh. The second
    // has no auto_update, so merging it into the first would leave the flag true; the expected
    // record has it false.
    bridge().answer("settings", Json::parse(R"({"installed_version": "2"})"));
    run(ui.refresh_settings());
    run(ui.refresh_settings());
    EXPECT_EQ(ui.state.settings, read_settings(Json::parse(R"({"installed_version": "2"})")));
}

TEST(GameEntries, FollowTheDiscoverRules) {
    // A games key decides alone once present, even when it is null or not a list; locations is
    // read only without it. An object's path comes from path, then directory, then game_path. An
    // empty text passes on to the next field, but a set field of the wrong type drops the element:
    // path 3 with directory "C:/D" gives no entry. A missing or empty name becomes Tacticool.
    const struct {
        const char* name;
        const char* data;
        std::vector<GameEntry> entries;
    } cases[] = {
        {"games present but null", R"({"games": null, "locations": ["C:/A"]})", {}},
        {"locations only", R"({"locations": ["C:/A"]})", {{"Tacticool", "C:/A"}}},
        {"neither key", R"({"other": ["C:/A"]})", {}},
        {"games not a list", R"({"games": {"path": "C:/A"}})", {}},
        {"text and objects", R"({"games": ["C:/A", {"name": "Steam", "path": "D:/B"}]})",
         {{"Tacticool", "C:/A"}, {"Steam", "D:/B"}}},
        {"wrong-typed elements skipped", R"({"games": [1, true, null, ["C:/x"], {"name": "n"}, "C:/A"]})",
         {{"Tacticool", "C:/A"}}},
        {"empty path falls to directory", R"({"games": [{"path": "", "directory": "C:/D"}]})", {{"Tacticool", "C:/D"}}},
        {"game_path last", R"({"games": [{"game_path": "C:/G", "name": 5}]})", {{"5", "C:/G"}}},
        {"first set field not a text", R"({"games": [{"path": 3, "directory": "C:/D"}]})", {}},
        {"duplicates kept, path untouched", R"({"games": [" C:\\A ", " C:\\A "]})",
         {{"Tacticool", " C:\\A "}, {"Tacticool", " C:\\A "}}},
        {"empty name is Tacticool", R"({"games": [{"name": "", "path": "C:/A"}]})", {{"Tacticool", "C:/A"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_games(Json::parse(c.data)), c.entries) << c.name;
    }
}

// What the screens read of an answer: a set flag that is not exactly true counts apart, `version`
// before `latest_version`, numbers as their text, backend text kept as it came.
TEST(Records, ReleasesReadAvailabilityAndTheVersionToShow) {
    // null reads like a missing key, as unset. The version does not depend on the flag: an
    // unavailable release still keeps its "2.2". An empty version counts as absent, so "" beside a
    // latest_version of "2.2" gives 2.2. Direction marks around a version have to come through
    // unchanged.
    const struct {
        const char* data;
        Release release;
    } cases[] = {
        {"{}", {Flag::unset, std::nullopt}},
        {R"({"available": false})", {Flag::no, std::nullopt}},
        {R"({"available": false, "version": "2.2"})", {Flag::no, "2.2"}},
        {R"({"available": "true", "version": "2.2"})", {Flag::other, "2.2"}},
        {R"({"available": 1, "version": "2.2"})", {Flag::other, "2.2"}},
        {R"({"available": "yes", "version": "2.1"})", {Flag::other, "2.1"}},
        {R"({"available": true})", {Flag::yes, std::nullopt}},
        {R"({"available": true, "latest_version": "2.3"})", {Flag::yes, "2.3"}},
        {R"({"available": null, "latest_version": "2.0"})", {Flag::unset, "2.0"}},
        {R"({"available": true, "version": "2.1", "latest_version": "2.0"})", {Flag::yes, "2.1"}},
        {R"({"available": true, "version": "", "latest_version": "2.2"})", {Flag::yes, "2.2"}},
        {R"({"available": true, "version": 3})", {Flag::yes, "3"}},
        {R"({"available": true, "version": "\u202e1.0.2\u202c"})", {Flag::yes, "\u202E1.0.2\u202C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_release(Json::parse(c.data)), c.release) << c.data;
}

TEST(Records, SettingsStatusAndClientReleasesReadTheirFields) {
    // A missing installed_version is nullopt rather than an empty text, and automatic is false
    // both when its key is missing and when it is false.
    const struct {
        const char* data;
        Shown installed;
        bool automatic;
    } settings[] = {
        {"{}", std::nullopt, false},
        {R"({"installed_version": "2.18.10-v3"})", "2.18.10-v3", false},
        {R"({"installed_version": 3, "auto_update": true})", "3", true},
        {R"({"auto_update": false})", std::nullopt, false},
    };
    for (const auto& c : settings) {
        EXPECT_EQ(read_settings(Json::parse(c.data)), (Settings{c.installed, c.automatic})) << c.data;
    }

    const struct {
        const char* data;
        bool authorized;
        Shown identity, line;
    } statuses[] = {
        {"{}", false, std::nullopt, std::nullopt},
        {R"({"identity": "pilot@veltrano.test", "status": "인증 필요"})", false, "pilot@veltrano.test", "인증 필요"},
        {R"({"authorized": false, "identity": "pilot"})", false, "pilot", std::nullopt},
        {R"({"authorized": true, "identity": "pilot", "status": "정상"})", true, "pilot", "정상"},
    };
    for (const auto& c : statuses) {
        const AccountStatus status = read_status(Json::parse(c.data));
        EXPECT_EQ(status.authorized, c.authorized) << c.data;
        EXPECT_EQ(status.identity, c.identity) << c.data;
        EXPECT_EQ(status.status, c.line) << c.data;
    }

    // version and current are read apart and never compared: 0.1.8 in both still keeps the yes
    // flag, and a version text that is no number is kept too.
    const struct {
        const char* data;
        Flag available;
        Shown version, current;
    } clients[] = {
        {"{}", Flag::unset, std::nullopt, std::nullopt},
        {R"({"available": false, "current": "0.1.8"})", Flag::no, std::nullopt, "0.1.8"},
        {R"({"available": false, "version": "0.1.9"})", Flag::no, "0.1.9", std::nullopt},
        {R"({"available": "true", "version": "0.1.9", "current": "0.1.8"})", Flag::other, "0.1.9", "0.1.8"},
        {R"({"available": true, "current": "0.1.8"})", Flag::yes, std::nullopt, "0.1.8"},
        {R"({"available": true, "version": "확인 전"})", Flag::yes, "확인 전", std::nullopt},
        {R"({"available": true, "version": "0.1.8", "current": "0.1.8"})", Flag::yes, "0.1.8", "0.1.8"},
    };
    for (const auto& c : clients) {
        const ClientRelease release = read_client_release(Json::parse(c.data));
        EXPECT_EQ(release.available, c.available) << c.data;
        EXPECT_EQ(release.version, c.version) << c.data;
        EXPECT_EQ(release.current, c.current) << c.data;
    }
}

TEST_F(Loaders, DiscoverySelectionIsKeptWhenFoundAgainElseTheFirst) {
    auto& ui = make();
    bridge().answer("discover", Json::parse(R"({"games": ["C:/A", "C:/B"]})"));
    run(ui.discover_games());
    EXPECT_EQ(ui.state.selected_game, "C:/A");
    // The second entry is chosen so that keeping the selection gives another result than falling
    // back to the first.
    ui.select_game("C:/B");
    // Armed by hand to show that a new discovery disarms the patch even when the selected path
    // stays the same.
    ui.state.patch_armed = true;

    bridge().answer("discover", Json::parse(R"({"games": ["C:/C", "C:/B"]})"));
    run(ui.discover_games());
    EXPECT_EQ(ui.state.selected_game, "C:/B") << "kept although its position changed";
    EXPECT_FALSE(ui.state.patch_armed);

    bridge().answer("discover", Json::parse(R"({"games": ["C:/D"]})"));
    run(ui.discover_games());
    EXPECT_EQ(ui.state.selected_game, "C:/D");

    // A failure and an unusable answer differ. The failure stores nothing, so list and selection
    // stay; "none" in place of a list is still an answer, so the list becomes empty and the
    // selection goes with it.
    bridge().fail("discover", Kind::rejected, "실패");
    run(ui.discover_games());
    EXPECT_EQ(ui.state.games.size(), 1u) << "a failed discovery keeps the list";
    EXPECT_EQ(ui.state.selected_game, "C:/D");

    bridge().answer("discover", Json::parse(R"({"games": "none"})"));
    run(ui.discover_games());
    EXPECT_TRUE(ui.state.games.empty());
    EXPECT_EQ(ui.state.selected_game, "");
}

TEST_F(Loaders, SelectGameKeepsTheInvariant) {
    auto& ui = make();
    bridge().answer("discover", Json::parse(R"({"games": ["C:/A", "C:/A", "C:/B"]})"));
    run(ui.discover_games());
    // The selected path is one from the discovered list, or empty. An unknown path or nullopt
    // clears the selection instead of keeping the previous one. The match is exact in case, so
    // "c:/a" does not find "C:/A", and a path listed twice can still be chosen.
    const struct {
        std::optional<std::string> path;
        const char* selected;
    } cases[] = {{"C:/B", "C:/B"}, {"C:/A", "C:/A"}, {"C:/Z", ""}, {std::nullopt, ""}, {"c:/a", ""}};
    for (const auto& c : cases) {
        // Set again in each round because select_game clears it, also when the call ends with no
        // selection.
        ui.state.patch_armed = true;
        ui.select_game(c.path);
        EXPECT_EQ(ui.state.selected_game, c.selected);
        EXPECT_FALSE(ui.state.patch_armed);
    }
}

TEST_F(Loaders, CheckLatestNoticesAndWhatItStores) {
    // A false flag is reported as not published even with a version beside it. A true flag needs a
    // version as well, and a set value that is not true, such as 1, is reported as invalid data.
    const struct {
        const char* data;
        const char* notice;
        bool error;
    } cases[] = {
        {R"({"available": false, "version": "2"})",
         "조회 완료: 운영 서버에 서명된 Windows 패치가 아직 게시되지 않았습니다. 업데이트를 설치할 수 없습니다.", true},
        {R"({"available": true, "version": "2.1"})", "서명된 Windows 패치 2.1 확인 완료.", false},
        {R"({"available": true, "version": "", "latest_version": "2.2"})", "서명된 Windows 패치 2.2 확인 완료.", false},
        {R"({"available": true, "version": 3})", "서명된 Windows 패치 3 확인 완료.", false},
        {R"({"available": 1, "version": "2"})", "서버의 패치 정보가 비어 있거나 올바르지 않습니다. 운영 배포 상태를 확인하세요.", true},
        {R"({"available": true})", "서버의 패치 정보가 비어 있거나 올바르지 않습니다. 운영 배포 상태를 확인하세요.", true},
    };
    for (const auto& c : cases) {
        auto& ui = make();
        // Both flags start set to show that only the patch is disarmed: it was armed for the
        // release now being replaced, while a downgrade goes by the previous one.
        ui.state.patch_armed = ui.state.downgrade_armed = true;
        bridge().answer("latest", Json::parse(c.data));
        run(ui.check_latest());
        EXPECT_EQ(ui.state.notice, c.notice) << c.data;
        EXPECT_EQ(ui.state.notice_error, c.error) << c.data;
        EXPECT_EQ(ui.state.latest, read_release(Json::parse(c.data))) << "stored whatever it holds";
        EXPECT_FALSE(ui.state.patch_armed);
        EXPECT_TRUE(ui.state.downgrade_armed);
    }
    auto& offline = make(false);
    run(offline.check_latest());
    EXPECT_EQ(offline.state.notice, "Windows 네이티브 엔진이 연결되지 않아 최신 패치를 확인할 수 없습니다.");
    EXPECT_TRUE(bridge().calls.empty());

    // Disarming goes with storing. A refused query leaves the old release in place, so the armed
    // patch still refers to the same version.
    auto& failing = make();
    failing.state.patch_armed = true;
    bridge().fail("latest", Kind::rejected, "거부");
    run(failing.check_latest());
    EXPECT_TRUE(failing.state.patch_armed) << "nothing stored, nothing disarmed";
    EXPECT_EQ(failing.state.notice, "거부");
}

}  // namespace
}  // namespace veltrano
