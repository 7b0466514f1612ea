// The games screen: search, the list of installations, choosing the target and moving on.

#include "tests/views/view_queries.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

constexpr const char* kDropdown = "확인된 게임 설치 경로";

class Games : public ViewTest {
protected:
    const Node& dropdown() {
        const Node* found = find_dropdown(active_screen(screen()), kDropdown);
        static const Node none;
        if (found == nullptr) ADD_FAILURE() << "no dropdown";
        return found ? *found : none;
    }
    // Chooses as the user would, on a copy since the choice re-renders.
    void pick(const std::string& key) {
        const Node keep = dropdown();
        choose(keep, key);
    }
};

TEST_F(Games, NoEntries) {
    make();
    const Node& games = open(1);
    EXPECT_EQ(block_heads(games), (std::vector<std::string>{"01  /  설치 경로 탐색", "02  /  선택한 대상"}));
    EXPECT_EQ(button_state(games, "설치된 게임 검색"), "enabled");
    EXPECT_FALSE(is_enabled(dropdown()));
    EXPECT_TRUE(dropdown().options.empty());
    EXPECT_FALSE(dropdown().selected_key.has_value());
    EXPECT_TRUE(find_text(games, "검색된 게임이 없습니다."));
    const Node* target = find_text(games, "설치 경로를 선택하세요.");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->color, theme::MUTED);
    EXPECT_EQ(button_state(games, "업데이트로 이동"), "disabled");
}

TEST_F(Games, EntriesAreOfferedInTheBackendsOrder) {
    auto& ui = make();
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool Steam", "D:/Steam/Tacticool"}, {"Tacticool PTS", "E:/PTS"}};
    ui.switch_to(1);
    EXPECT_TRUE(find_text(active_screen(screen()), "검색된 경로 3개"));
    EXPECT_TRUE(is_enabled(dropdown()));
    EXPECT_EQ(dropdown().options, (std::vector<ui::Option>{{"C:/Games/Tacticool", "Tacticool  ·  C:/Games/Tacticool"},
                                                           {"D:/Steam/Tacticool", "Tacticool Steam  ·  D:/Steam/Tacticool"},
                                                           {"E:/PTS", "Tacticool PTS  ·  E:/PTS"}}));
    EXPECT_FALSE(dropdown().selected_key.has_value()) << "nothing chosen yet";
    EXPECT_EQ(button_state(active_screen(screen()), "업데이트로 이동"), "disabled");
}

TEST_F(Games, DropdownShowsTheChoiceOnlyWhenItIsListed) {
    const struct {
        const char* name;
        const char* selected;
        std::optional<std::string> key;
    } cases[] = {
        {"listed", "D:/B", "D:/B"},
        {"not listed any more", "X:/Gone", std::nullopt},
        {"none", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make();
        ui.state.games = {{"Tacticool", "C:/A"}, {"Tacticool", "D:/B"}};
        ui.state.selected_game = c.selected;
        ui.switch_to(1);
        EXPECT_EQ(dropdown().selected_key, c.key);
    }
}

TEST_F(Games, ChoosingAnOptionSelectsItAndLeadsToUpdates) {
    auto& ui = make();
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool", "D:/Steam/Tacticool"}};
    ui.switch_to(1);
    pick("D:/Steam/Tacticool");
    EXPECT_EQ(ui.state.selected_game, "D:/Steam/Tacticool");
    const Node& games = active_screen(screen());
    EXPECT_EQ(dropdown().selected_key, "D:/Steam/Tacticool");
    const Node* target = find_text(games, "D:/Steam/Tacticool");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->color, theme::CYAN);
    EXPECT_FALSE(find_text(games, "설치 경로를 선택하세요."));

    press_copy(find_button(games, "업데이트로 이동"));
    EXPECT_EQ(ui.state.active_tab, 2);
    EXPECT_TRUE(find_text(screen(), "서명된 패치 관리"));
}

TEST_F(Games, DuplicatePathsGiveTwoOptionsWithOneKey) {
    auto& ui = make();
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool (copy)", "C:/Games/Tacticool"}};
    ui.switch_to(1);
    ASSERT_EQ(dropdown().options.size(), 2u);
    EXPECT_EQ(dropdown().options[0].key, dropdown().options[1].key);
    pick(dropdown().options[1].key);
    EXPECT_EQ(ui.state.selected_game, "C:/Games/Tacticool");
    EXPECT_EQ(dropdown().selected_key, "C:/Games/Tacticool");
}

TEST_F(Games, WhileARequestRunsSearchAndListAreDisabledButTheWayOnIsNot) {
    auto& ui = make();
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}};
    ui.state.selected_game = "C:/Games/Tacticool";
    ui.switch_to(1);
    bridge().hold("latest");
    auto checking = ui.check_latest();
    ASSERT_TRUE(ui.state.busy);
    const Node& games = active_screen(screen());
    EXPECT_EQ(button_state(games, "설치된 게임 검색"), "disabled");
    EXPECT_FALSE(is_enabled(dropdown()));
    EXPECT_FALSE(has_spinner(games));
    press_copy(find_button(games, "업데이트로 이동"));
    EXPECT_EQ(ui.state.active_tab, 2);
    bridge().release();
    await(std::move(checking));
}

TEST_F(Games, WithoutBackend) {
    auto& ui = make(false);
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}};
    const Node& games = open(1);
    EXPECT_EQ(block_heads(games).at(0), "네이티브 연결 필요");
    EXPECT_EQ(button_state(games, "설치된 게임 검색"), "disabled");
    EXPECT_FALSE(is_enabled(dropdown()));
}

}  // namespace
}  // namespace veltrano
