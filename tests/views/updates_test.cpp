// The updates screen: release tiles, the patch and rollback buttons with their hints, and the
// result banner.

#include "tests/views/view_queries.hpp"
#include "views/screens.hpp"

#include <functional>

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Change = std::function<void(ClientState&)>;

// Checks the updates screen by building a client state, rendering it with views::updates and
// querying the returned node tree. Most tests walk a table: each row carries a change to a working
// base state and what the screen must then show, and the fixture applies the change and renders.
// Hints are read as the last control of a panel, buttons are found by the label they show, and
// pressed buttons leave their calls in the fixture's recording intents. The last test leaves the
// fixture out and renders the result banner alone.
constexpr const char* kPatch = "확인 후 설치 실행";
// Labels double as lookup keys. A patch button that still showed kPatch while armed would be
// "absent" under this label, so a check of its state also checks its wording.
constexpr const char* kPatchArmed = "설치 최종 확인 · 실행";
constexpr const char* kPatchRunning = "확인 후 설치 실행 진행 중...";
constexpr const char* kRollback = "되돌리기";
constexpr const char* kRollbackArmed = "다운그레이드 최종 확인 · 실행";
constexpr const char* kRollbackRunning = "되돌리기 진행 중...";
// Panel titles are matched against the first text inside a painted box, so a text placed above the
// title would hide the panel from these tests.
constexpr const char* kPatchPanel = "게임 패치 / 업데이트";
constexpr const char* kRollbackPanel = "이전 패치로 되돌리기";
// Both hint tables expect this same sentence, so the two panels must keep the wording in common.
constexpr const char* kChooseInstallation = "게임 관리에서 Tacticool 설치 경로를 먼저 선택하세요.";
constexpr const char* kQueryPreviousFirst = "이전 패치로 되돌리려면 먼저 이전 패치를 확인하세요.";

// Each helper call starts from a fresh state, so no table row can leak into the next one. The
// state is local to the helper and gone once the tree is returned; only the recorder lives as long
// as the test.
class Updates : public ::testing::Test {
protected:
    // The ready state with `change` applied.
    Node updates_after(const Change& change) {
        ClientState s = ready();
        // The change runs after the defaults are in place, so a row names just the fields that
        // matter to it and its values win.
        change(s);
        return views::updates(s, intents);
    }
    // Without a bridge: signed out by definition, 2.1 installed, an installation chosen, nothing
    // queried.
    Node offline_after(const Change& change) {
        ClientState s = without_backend();
        s.settings.installed_version = "2.1";
        s.games = {{"Tacticool", "C:/Games/Tacticool"}};
        s.selected_game = "C:/Games/Tacticool";
        // Applied last, so a row can still override the installed version or the chosen
        // installation set above.
        change(s);
        return views::updates(s, intents);
    }
    // Returns void because ASSERT_NE leaves the function with a plain return. That ends this
    // helper only: the calling loop goes on with its next row.
    static void expect_hint(const Node& screen, const char* panel, const std::string& hint) {
        // The hint must stay the last control of its panel. Anything added below it would be
        // compared in its place.
        const Node* line = last_item(screen, panel);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->value, hint);
        EXPECT_EQ(line->color, theme::AMBER);
    }
    RecordingIntents intents;
};

// Several rules can hold at once, and the rows fix which one wins: no bridge, patch running, not
// published, not queried, up to date, signed out, nothing chosen, armed, ready. Reordering the
// conditions in the view shows up in the rows that make two or more of them true.
TEST_F(Updates, PatchHintTakesTheFirstRuleThatHolds) {
    const std::string sign_in_first = SIGN_IN_FIRST;
    // The 2.2 in the text is the latest version of the ready state, which the up-to-date rows
    // leave alone while they set the installed version to match.
    const std::string already = "이미 최신 버전(2.2)이 설치되어 있습니다. 재설치가 필요하면 버튼을 다시 누르세요.";
    const std::string not_published = "운영 서버에 서명된 Windows 패치가 게시되지 않았습니다. 운영자 배포가 필요합니다.";
    const std::string query_first = "먼저 최신 패치를 확인하세요.";
    const struct {
        const char* name;
        // Whether the bridge is there, which picks updates_after or offline_after. It is not the
        // release's own availability flag, which a row sets through its change.
        bool available;
        Change change;
        std::string hint;
    } cases[] = {
        {"no bridge", false, [](ClientState& s) { s.latest = Release{Flag::yes, "2.2"}; },
         "Windows 네이티브 패치 엔진을 찾지 못했습니다."},
        {"patch running, even before a query", true,
         [](ClientState& s) {
             // Clearing the release makes the "check first" rule true as well, so the row passes
             // only if the running rule is tried before it.
             s.latest = Release{};
             s.busy = s.patch_running = true;
         },
         "패치 설치가 진행 중입니다. 완료될 때까지 기다리세요."},
        {"not published", true, [](ClientState& s) { s.latest = Release{Flag::no, {}}; }, not_published},
        {"not published though a version came along", true,
         [](ClientState& s) { s.latest = Release{Flag::no, "2.2"}; }, not_published},
        {"never queried", true, [](ClientState& s) { s.latest = Release{}; }, query_first},
        {"available but not exactly true", true,
         [](ClientState& s) { s.latest = Release{Flag::other, "2.2"}; }, query_first},
        {"available without a version", true, [](ClientState& s) { s.latest = Release{Flag::yes, {}}; },
         query_first},
        {"up to date", true, [](ClientState& s) { s.settings.installed_version = "2.2"; }, already},
        {"up to date while signed out and nothing chosen", true,
         [](ClientState& s) {
             // Three rules hold here: installed 2.2 equals latest 2.2, the account is signed out
             // and no installation is chosen. The up-to-date hint has to win over the other two.
             s.settings.installed_version = "2.2";
             s.status = AccountStatus{};
             s.selected_game.clear();
         },
         already},
        {"signed out", true, [](ClientState& s) { s.status = AccountStatus{}; }, sign_in_first},
        {"signed out and nothing chosen", true,
         [](ClientState& s) {
             // With both missing, signing in is asked for before choosing an installation.
             s.status = AccountStatus{};
             s.selected_game.clear();
         },
         sign_in_first},
        {"nothing chosen", true, [](ClientState& s) { s.selected_game.clear(); }, kChooseInstallation},
        {"armed", true, [](ClientState& s) { s.patch_armed = true; },
         "설치 최종 확인을 누르면 서명 검증 후 패치를 시작합니다."},
        {"ready", true, [](ClientState&) {}, "확인 후 설치 실행을 누르면 설치 최종 확인 단계로 진행합니다."},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure below, which would otherwise give only the shared
        // line of the loop.
        SCOPED_TRACE(c.name);
        const Node screen = c.available ? updates_after(c.change) : offline_after(c.change);
        expect_hint(screen, kPatchPanel, c.hint);
    }
}

// The rollback panel has no hint of its own for a missing bridge. Offline and never queried, it
// asks for the query; offline with 2.1 known, it falls through to the sign-in hint, since that
// state is signed out. A flag of no means nothing is archived, while any other flag but yes counts
// as not queried, even when a version came along.
TEST_F(Updates, RollbackHintTakesTheFirstRuleThatHolds) {
    const std::string sign_in_first = SIGN_IN_FIRST;
    const std::string running = "다운그레이드 설치가 진행 중입니다. 완료될 때까지 기다리세요.";
    const struct {
        const char* name;
        bool available;
        Change change;
        std::string hint;
    } cases[] = {
        {"never queried", true, [](ClientState& s) { s.previous = Release{}; }, kQueryPreviousFirst},
        {"none archived", true, [](ClientState& s) { s.previous = Release{Flag::no, {}}; },
         "보관된 이전 서명 패치가 없습니다."},
        {"available set but not true", true,
         [](ClientState& s) { s.previous = Release{Flag::other, "2.1"}; }, kQueryPreviousFirst},
        {"no bridge and never queried", false, [](ClientState&) {}, kQueryPreviousFirst},
        {"no bridge with a known previous release", false,
         [](ClientState& s) { s.previous = Release{Flag::yes, "2.1"}; }, sign_in_first},
        {"rollback running while signed out", true,
         [](ClientState& s) {
             // Signing out as well makes the sign-in rule true, so this row proves that a running
             // rollback is reported first.
             s.busy = s.downgrade_running = true;
             s.status = AccountStatus{};
         },
         running},
        {"signed out", true, [](ClientState& s) { s.status = AccountStatus{}; }, sign_in_first},
        {"nothing chosen", true, [](ClientState& s) { s.selected_game.clear(); }, kChooseInstallation},
        {"armed", true, [](ClientState& s) { s.downgrade_armed = true; },
         "다운그레이드 최종 확인을 누르면 서명 검증 후 이전 패치를 설치합니다."},
        {"ready", true, [](ClientState&) {}, "이전 패치 확인 후 되돌리기를 누르면 최종 확인 단계로 진행합니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = c.available ? updates_after(c.change) : offline_after(c.change);
        expect_hint(screen, kRollbackPanel, c.hint);
    }
}

// Buttons follow looser rules than the hints. The patch button stays enabled before any query,
// when up to date and even without a bridge, where the hint explains what is missing; the rollback
// button also needs a previous release whose flag is exactly yes. A running request disables all
// four, and the spinner stands only beside the button whose own work runs.
TEST_F(Updates, ButtonStates) {
    const struct {
        const char* name;
        bool available;
        Change change;
        // The label expected in this state, also used to find the button for the two checks that
        // follow.
        const char* patch;  // label shown
        const char* patch_state;
        bool patch_spinner;
        const char* rollback;
        const char* rollback_state;
        bool rollback_spinner;
        const char* queries;  // both query buttons
    } cases[] = {
        {"before any query", true,
         [](ClientState& s) { s.latest = s.previous = Release{}; },
         kPatch, "enabled", false, kRollback, "disabled", false, "enabled"},
        {"ready", true, [](ClientState&) {}, kPatch, "enabled", false, kRollback, "enabled", false, "enabled"},
        {"both armed", true, [](ClientState& s) { s.patch_armed = s.downgrade_armed = true; }, kPatchArmed, "enabled",
         false, kRollbackArmed, "enabled", false, "enabled"},
        {"patch running", true, [](ClientState& s) { s.busy = s.patch_running = true; }, kPatchRunning, "disabled",
         true, kRollback, "disabled", false, "disabled"},
        {"rollback running", true, [](ClientState& s) { s.busy = s.downgrade_running = true; }, kPatch, "disabled",
         false, kRollbackRunning, "disabled", true, "disabled"},
        {"another request while both armed", true,
         [](ClientState& s) { s.busy = s.patch_armed = s.downgrade_armed = true; }, kPatchArmed, "disabled", false,
         kRollbackArmed, "disabled", false, "disabled"},
        {"no previous release known", true,
         [](ClientState& s) { s.previous = Release{Flag::other, "2.1"}; }, kPatch, "enabled", false,
         kRollback, "disabled", false, "enabled"},
        {"up to date still reinstalls", true, [](ClientState& s) { s.settings.installed_version = "2.2"; }, kPatch,
         "enabled", false, kRollback, "enabled", false, "enabled"},
        {"no bridge", false, [](ClientState& s) { s.latest = Release{Flag::yes, "2.2"}; },
         kPatch, "enabled", false, kRollback, "disabled", false, "disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = c.available ? updates_after(c.change) : offline_after(c.change);
        EXPECT_EQ(button_state(screen, c.patch), c.patch_state);
        // spinner_beside also answers false when the button is missing, so a false here means
        // something only together with the state check above, which would read "absent".
        EXPECT_EQ(spinner_beside(screen, c.patch), c.patch_spinner);
        EXPECT_EQ(button_state(screen, c.rollback), c.rollback_state);
        EXPECT_EQ(spinner_beside(screen, c.rollback), c.rollback_spinner);
        EXPECT_EQ(button_state(screen, "최신 패치 확인"), c.queries);
        EXPECT_EQ(button_state(screen, "이전 패치 확인"), c.queries);
    }
}

// Neither flag says that a patch or a rollback runs, so the labels stay idle or armed and never
// turn into the running ones.
TEST_F(Updates, WhileTheyCannotAskAllFourButtonsAreDisabledWithoutASpinner) {
    const struct {
        const char* name;
        Change change;
        const char* patch;
        const char* rollback;
    } cases[] = {
        {"another request runs", [](ClientState& s) { s.busy = true; }, kPatch, kRollback},
        {"the window is closing", [](ClientState& s) { s.closing = true; }, kPatch, kRollback},
        {"the window is closing with both armed",
         [](ClientState& s) { s.closing = s.patch_armed = s.downgrade_armed = true; }, kPatchArmed, kRollbackArmed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = updates_after(c.change);
        for (const char* label : {c.patch, c.rollback, "최신 패치 확인", "이전 패치 확인"}) {
            // A missing button reads "absent" and fails too, so this also proves that all four are
            // still drawn.
            EXPECT_EQ(button_state(screen, label), "disabled") << label;
        }
        // Searches the whole screen, not just the rows of the four buttons.
        EXPECT_FALSE(has_spinner(screen));
    }
}

// The view asks for the same intent whether or not the button is armed: kPatch and kPatchArmed
// both give apply_patch(). Arming changes the label, not the call.
TEST_F(Updates, ButtonsAskForTheirIntentsArmedOrNot) {
    const struct {
        bool armed;
        const char* label;
        const char* asked;
    } cases[] = {
        {false, "최신 패치 확인", "check_latest()"},
        {false, "이전 패치 확인", "check_previous()"},
        {false, kPatch, "apply_patch()"},
        {true, kPatchArmed, "apply_patch()"},
        {false, kRollback, "apply_downgrade()"},
        {true, kRollbackArmed, "apply_downgrade()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Node screen = updates_after([&](ClientState& s) { s.patch_armed = s.downgrade_armed = c.armed; });
        // The reference points into the screen tree, which must outlive it. If the button is
        // missing, must() records a failure and gives an empty node instead of a null pointer.
        const Node& button = must(find_button(screen, c.label));
        // The two apply intents are expected to be two-step and the two check intents are not, so
        // the expectation is derived from the intent's name.
        EXPECT_EQ(button.two_step, std::string(c.asked).starts_with("apply")) << "confirmed by a second press";
        press(button);
        // Compares the whole list, so a press that asked twice or asked for something else fails.
        // The recorder is shared by all rows, so this relies on take() emptying it each time.
        EXPECT_EQ(intents.take(), std::vector<std::string>{c.asked});
    }
}

// The tile shows a version whenever there is one, whatever the flag says, but "up to date" needs
// the flag to be yes and both versions to be equal. With 2.2 latest and 2.2 installed, a flag of
// no or other still gives a white installed version and no check line.
TEST_F(Updates, ReleaseTiles) {
    const struct {
        const char* name;
        Flag available;
        const char* latest;     // nullptr: none
        const char* installed;  // nullptr: unknown
        const char* version;
        const char* shown_installed;
        bool up_to_date;
    } cases[] = {
        {"never queried", Flag::unset, nullptr, nullptr, "조회 전", "확인 전", false},
        {"not published", Flag::no, nullptr, "2.1", "게시된 패치 없음", "2.1", false},
        {"a version while available is false", Flag::no, "2.2", "2.2", "2.2", "2.2", false},
        {"a version while available is not exactly true", Flag::other, "2.2", "2.2", "2.2", "2.2", false},
        {"a version while available is unset", Flag::unset, "2.3", "2.2", "2.3", "2.2", false},
        {"installed unknown", Flag::yes, "2.2", nullptr, "2.2", "확인 전", false},
        {"an older one installed", Flag::yes, "2.3", "2.2", "2.3", "2.2", false},
        {"up to date", Flag::yes, "2.2", "2.2", "2.2", "2.2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = updates_after([&](ClientState& s) {
            // A null pointer in the table becomes an empty optional here, so it never reaches the
            // conversion to text.
            s.latest = Release{c.available, c.latest ? Shown(c.latest) : std::nullopt};
            s.settings.installed_version = c.installed ? Shown(c.installed) : std::nullopt;
        });
        const Node* version = tile_value(screen, "사용 가능 버전");
        const Node* installed = tile_value(screen, "현재 설치 버전");
        // Both pointers are read below. A missing tile ends the whole test, so the remaining rows
        // do not run.
        ASSERT_TRUE(version && installed);
        EXPECT_EQ(version->value, c.version);
        EXPECT_EQ(version->color, theme::CYAN);
        EXPECT_EQ(installed->value, c.shown_installed);
        EXPECT_EQ(installed->color, c.up_to_date ? theme::GREEN : theme::WHITE);
        const Node* line = find_text(screen, "✓ 최신 버전 설치 완료");
        EXPECT_EQ(line != nullptr, c.up_to_date);
        // The line above has already failed if the line is wrongly missing; this guard only keeps
        // the style checks from reading a null pointer.
        if (line != nullptr) {
            EXPECT_EQ(line->color, theme::GREEN);
            EXPECT_TRUE(line->bold);
        }
    }
}

// A known version wins over the flag: unset with 2.0 still shows 2.0. Only without a version does
// the flag choose the text, no meaning none archived and unset meaning not asked yet.
TEST_F(Updates, PreviousReleaseTile) {
    const struct {
        Release previous;
        const char* shown;
    } cases[] = {
        {{}, "조회 전"},
        {{Flag::no, {}}, "보관된 이전 패치 없음"},
        {{Flag::unset, "2.0"}, "2.0"},
        {{Flag::yes, "2.1"}, "2.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const Node screen = updates_after([&](ClientState& s) { s.previous = c.previous; });
        EXPECT_EQ(must(tile_value(screen, "보관된 이전 버전")).value, c.shown);
    }
}

TEST_F(Updates, PatchPanelNamesTheTargetAndThePrerequisites) {
    for (const char* selected : {"", "C:/Games/Tacticool"}) {
        SCOPED_TRACE(selected);
        const Node screen = updates_after([&](ClientState& s) { s.selected_game = selected; });
        const auto* items = panel_items(screen, kPatchPanel);
        ASSERT_NE(items, nullptr);
        // The panel's items are read by position, so a control inserted above the target or the
        // prerequisites shifts both checks. An empty selection starts with the terminating zero
        // and so expects the prompt instead of a path.
        EXPECT_EQ(items->at(1).value, selected[0] ? selected : "설치 게임을 먼저 탐색하고 선택하세요.");
        EXPECT_EQ(items->at(2).value,
                  "패치 필요 조건: MelonLoader 설치 필수 · 검증 버전 v0.7.3 Open-Beta · Tacticool 2.18.10 (Windows x64)");
        EXPECT_EQ(items->at(2).color, theme::AMBER);
    }
}

// The order is the offline panel, the result banner, the release block, the patch panel and then
// the rollback panel. Each block is named by the first text in it, so the banner's head is the
// result itself.
TEST_F(Updates, BlocksInOrderWithTheResultBanner) {
    const struct {
        const char* name;
        bool available;
        const char* result;
        std::vector<std::string> heads;
    } cases[] = {
        {"no result", true, "", {"서명된 릴리스", kPatchPanel, kRollbackPanel}},
        {"result", true, "✓ 패치 완료", {"✓ 패치 완료", "서명된 릴리스", kPatchPanel, kRollbackPanel}},
        {"no bridge with a result", false, "✗ 패치 실패",
         {"네이티브 연결 필요", "✗ 패치 실패", "서명된 릴리스", kPatchPanel, kRollbackPanel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Change change = [&](ClientState& s) { s.last_patch_result = c.result; };
        const Node screen = c.available ? updates_after(change) : offline_after(change);
        EXPECT_EQ(block_heads(screen), c.heads);
        const Node* banner = banner_of(screen, ui::News::result);
        // An empty result must draw no banner at all, not an empty one.
        EXPECT_EQ(banner != nullptr, c.result[0] != '\0');
        if (banner != nullptr) {
            EXPECT_EQ(first_text(*banner), c.result);
        }
        EXPECT_TRUE(announcing(screen, ui::News::notice).empty()) << "notices are the shell's";
    }
}

// The result and the installed version each carry the installation they belong to. When the result
// is for D:/Tacticool while another one is chosen, the banner names its target; when the settings
// are, the installed version reads as unknown and the up-to-date line goes, though 2.2 matches
// 2.2. An empty settings_for still counts as valid for the chosen installation.
TEST_F(Updates, AResultAndAnInstalledVersionForAnotherInstallationSayWhichTheyWereFor) {
    const struct {
        const char* what;
        const char* result_for;
        const char* settings_for;
        const char* target_line;  // nullptr: none
        const char* installed;
    } cases[] = {
        {"both for the chosen one", "C:/Games/Tacticool", "C:/Games/Tacticool", nullptr, "2.2"},
        {"read before any was chosen", "C:/Games/Tacticool", "", nullptr, "2.2"},
        {"both for another one", "D:/Tacticool", "D:/Tacticool", "대상: D:/Tacticool", "확인 전"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Node screen = updates_after([&](ClientState& s) {
            s.latest = Release{Flag::yes, Shown("2.2")};
            s.settings.installed_version = "2.2";
            s.settings_for = c.settings_for;
            s.last_patch_result = "✓ 패치 완료 — 2.2 설치됨. 게임을 실행할 수 있습니다.";
            s.last_patch_ok = true;
            s.last_patch_for = c.result_for;
        });
        const auto banners = announcing(screen, ui::News::result);
        // Guards the index below, and requires exactly one banner.
        ASSERT_EQ(banners.size(), 1u);
        // Searched inside the banner only, so the same path shown elsewhere on the screen would
        // not count.
        const Node* target = find_text(*banners[0], "대상: D:/Tacticool");
        EXPECT_EQ(target != nullptr, c.target_line != nullptr);
        EXPECT_EQ(tile_value(screen, "현재 설치 버전")->value, c.installed);
        EXPECT_EQ(find_text(screen, "✓ 최신 버전 설치 완료") != nullptr, std::string(c.installed) == "2.2")
            << "up to date only for the installation it was read for";
    }
}

TEST(PatchResultBanner, GreenForSuccessRedForFailure) {
    const struct {
        bool ok;
        const char* icon;
        const char* icon_color;
        const char* background;
        const char* border;
    } cases[] = {
        {true, "CHECK_CIRCLE", theme::GREEN, "#12362A", "#2E7D5B"},
        {false, "ERROR_OUTLINE", theme::RED, "#38202F", "#723E50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ClientState s = ready();
        // Four line breaks in a row leave three blank lines; the banner must cut them to two
        // breaks, which is one blank line.
        s.last_patch_result = "결과 줄\n\n\n\n둘째 줄";
        s.last_patch_ok = c.ok;
        const Node banner = views::patch_result_banner(s);
        EXPECT_EQ(banner.announces, ui::News::result);
        EXPECT_EQ(banner.background, c.background);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(banner.border, (ui::Border{{1, 1, 1, 1}, c.border}));
        const auto marks = icons(banner);
        // Makes sure that marks[0] exists before it is read, and that the banner carries a single
        // icon.
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->icon, c.icon);
        EXPECT_EQ(marks[0]->color, c.icon_color);
        EXPECT_EQ(marks[0]->size, 22);
        const Node* line = find_text(banner, "결과 줄\n\n둘째 줄");
        ASSERT_NE(line, nullptr) << "at most one blank line in a row";
        EXPECT_EQ(line->color, theme::WHITE);
        EXPECT_TRUE(line->bold);
    }
}

}  // namespace
}  // namespace veltrano
