// The games screen: search, the list of installations, choosing the target and moving on.

#include "tests/views/view_queries.hpp"
#include "views/screens.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

// The dropdown is looked up by this label, so it has to match the one on the screen exactly.
constexpr const char* kDropdown = "확인된 게임 설치 경로";

// The selection is not checked against the list, which lets a test set up a path that is no longer
// listed. Both arguments are taken by value and moved into the state.
ClientState with_games(std::vector<GameEntry> games, std::string selected = "") {
    ClientState s = with_backend();
    s.games = std::move(games);
    s.selected_game = std::move(selected);
    return s;
}

TEST(Games, NoEntries) {
    RecordingIntents intents;
    const Node games = views::games(with_backend(), intents);
    EXPECT_EQ(block_heads(games), (std::vector<std::string>{"01  /  설치 경로 탐색", "02  /  선택한 대상"}));
    EXPECT_EQ(button_state(games, "설치된 게임 검색"), "enabled");
    const Node& dropdown = must(find_dropdown(games, kDropdown));
    EXPECT_FALSE(is_enabled(dropdown));
    EXPECT_TRUE(dropdown.options.empty());
    // Nothing chosen is an absent key, not an empty one; an empty key would claim a selection that
    // matches no option.
    EXPECT_FALSE(dropdown.selected_key.has_value());
    EXPECT_TRUE(find_text(games, "검색된 게임이 없습니다."));
    EXPECT_EQ(must(find_text(games, "설치 경로를 선택하세요.")).color, theme::MUTED);
    // Moving on depends on a chosen target, so it is disabled here although it needs no request to
    // the backend.
    EXPECT_EQ(button_state(games, "업데이트로 이동"), "disabled");
}

TEST(Games, EntriesAreOfferedInTheBackendsOrder) {
    RecordingIntents intents;
    const Node games = views::games(
        with_games({{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool Steam", "D:/Steam/Tacticool"}, {"Tacticool PTS", "E:/PTS"}}),
        intents);
    EXPECT_TRUE(find_text(games, "검색된 경로 3개"));
    const Node& dropdown = must(find_dropdown(games, kDropdown));
    EXPECT_TRUE(is_enabled(dropdown));
    // The key is the bare path and the text joins name and path, so installations with similar
    // names can still be told apart.
    EXPECT_EQ(dropdown.options, (std::vector<ui::Option>{{"C:/Games/Tacticool", "Tacticool  ·  C:/Games/Tacticool"},
                                                         {"D:/Steam/Tacticool", "Tacticool Steam  ·  D:/Steam/Tacticool"},
                                                         {"E:/PTS", "Tacticool PTS  ·  E:/PTS"}}));
    EXPECT_FALSE(dropdown.selected_key.has_value()) << "nothing chosen yet";
    // Finding games is not enough: with three entries and no selection, the way on stays disabled.
    EXPECT_EQ(button_state(games, "업데이트로 이동"), "disabled");
}

TEST(Games, DropdownShowsTheChoiceOnlyWhenItIsListed) {
    // A stored selection can outlast the list it came from. X:/Gone matches neither entry, so the
    // dropdown shows no choice instead of a key without an option.
    const struct {
        const char* name;
        const char* selected;
        std::optional<std::string> key;
    } cases[] = {
        {"listed", "D:/B", "D:/B"},
        {"not listed any more", "X:/Gone", std::nullopt},
        {"none", "", std::nullopt},
    };
    RecordingIntents intents;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entries carry the same name, so the selection can be matched only by path.
        const Node games = views::games(with_games({{"Tacticool", "C:/A"}, {"Tacticool", "D:/B"}}, c.selected), intents);
        EXPECT_EQ(must(find_dropdown(games, kDropdown)).selected_key, c.key);
    }
}

TEST(Games, ChoosingAnOptionAsksForItsPath) {
    RecordingIntents intents;
    const Node games =
        views::games(with_games({{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool", "D:/Steam/Tacticool"}}), intents);
    choose(must(find_dropdown(games, kDropdown)), "D:/Steam/Tacticool");
    EXPECT_EQ(intents.take(), std::vector<std::string>{"select_game(D:/Steam/Tacticool)"});
}

TEST(Games, TheChosenTargetIsShownAndLeadsToUpdates) {
    RecordingIntents intents;
    const Node games = views::games(
        with_games({{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool", "D:/Steam/Tacticool"}}, "D:/Steam/Tacticool"), intents);
    EXPECT_EQ(must(find_dropdown(games, kDropdown)).selected_key, "D:/Steam/Tacticool");
    const auto* target = panel_items(games, "02  /  선택한 대상");
    // The pointer is null when no panel has this heading, so the test has to stop here before the
    // accesses below.
    ASSERT_NE(target, nullptr);
    // Index 1 is the line showing the target. It takes the accent colour once a path is chosen,
    // while the placeholder it replaces is muted.
    EXPECT_EQ(target->at(1).value, "D:/Steam/Tacticool");
    EXPECT_EQ(target->at(1).color, theme::CYAN);
    EXPECT_FALSE(find_text(games, "설치 경로를 선택하세요."));

    press(must(find_button(games, "업데이트로 이동")));
    // The number is the tab of the updates screen, the same one that the home screen's 패치 관리
    // button asks for.
    EXPECT_EQ(intents.take(), std::vector<std::string>{"switch_to(2)"});
}

// Entries from the backend are not merged even when their paths agree. Both options stay visible
// with different texts, and choosing either asks for the same path.
TEST(Games, DuplicatePathsGiveTwoOptionsWithOneKey) {
    RecordingIntents intents;
    const std::vector<GameEntry> twice{{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool (copy)", "C:/Games/Tacticool"}};
    const Node games = views::games(with_games(twice), intents);
    const Node& dropdown = must(find_dropdown(games, kDropdown));
    ASSERT_EQ(dropdown.options.size(), 2u);
    EXPECT_EQ(dropdown.options[0].key, dropdown.options[1].key);
    EXPECT_NE(dropdown.options[0].text, dropdown.options[1].text);
    choose(dropdown, dropdown.options[1].key);
    EXPECT_EQ(intents.take(), std::vector<std::string>{"select_game(C:/Games/Tacticool)"});
    // The shared path is still a valid selection: the match needs a listed key, not a unique one.
    EXPECT_EQ(must(find_dropdown(views::games(with_games(twice, "C:/Games/Tacticool"), intents), kDropdown)).selected_key,
              "C:/Games/Tacticool");
}

// Each row has a single cause, so none can hide behind another: busy and closing are tested with a
// backend present, and its absence with both flags false.
TEST(Games, SearchAndListAreDisabledWhileTheyCannotAskButTheWayOnIsNot) {
    const struct {
        const char* name;
        bool available, busy, closing;
    } cases[] = {
        {"another request runs", true, true, false},
        {"the window is closing", true, false, true},
        {"no backend", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingIntents intents;
        ClientState s = c.available ? with_backend() : without_backend();
        s.games = {{"Tacticool", "C:/Games/Tacticool"}};
        s.selected_game = "C:/Games/Tacticool";
        s.busy = c.busy;
        s.closing = c.closing;
        const Node games = views::games(s, intents);
        EXPECT_EQ(block_heads(games).at(0), c.available ? "01  /  설치 경로 탐색" : "네이티브 연결 필요");
        EXPECT_EQ(button_state(games, "설치된 게임 검색"), "disabled");
        EXPECT_FALSE(is_enabled(must(find_dropdown(games, kDropdown))));
        // A running request of another kind disables the search but must not make this screen look
        // as if it were the one working.
        EXPECT_FALSE(has_spinner(games));
        // The target is already chosen and switching screens asks the backend for nothing, so this
        // button has to work in all three cases.
        press(must(find_button(games, "업데이트로 이동")));
        EXPECT_EQ(intents.take(), std::vector<std::string>{"switch_to(2)"});
    }
}

TEST(Games, SearchAsksToDiscover) {
    RecordingIntents intents;
    // The tree is a temporary that lasts until the end of this statement, so the press is finished
    // before the button goes away; storing the pointer first would leave it dangling.
    press(must(find_button(views::games(with_backend(), intents), "설치된 게임 검색")));
    EXPECT_EQ(intents.take(), std::vector<std::string>{"discover_games()"});
}

}  // namespace
}  // namespace veltrano
