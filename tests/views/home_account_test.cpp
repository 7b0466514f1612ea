// The home and account screens: status tiles, the sign-in state, and what can be pressed when.

#include "controller/endpoints.hpp"
#include "tests/views/view_queries.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

class HomeAccount : public ViewTest {};

TEST_F(HomeAccount, HomeWithoutBackend) {
    make(false);
    const Node& home = open(0);
    EXPECT_EQ(block_heads(home),
              (std::vector<std::string>{"VELTRANO", "네이티브 연결 필요", "내 클라이언트 상태", "바로 가기"}));
    EXPECT_EQ(must(tile_value(home, "로그인 계정")).value, "연결 대기");
    EXPECT_EQ(must(tile_value(home, "설치된 패치")).value, "확인 전");
    EXPECT_EQ(must(tile_value(home, "게임 검색 결과")).value, "0개");
    for (const char* label : {"계정 연결", "게임 탐색", "패치 관리", "웹 대시보드"}) {
        EXPECT_EQ(button_state(home, label), "enabled") << label;
    }
}

TEST_F(HomeAccount, AccountWithoutBackend) {
    make(false);
    const Node& account = open(3);
    EXPECT_EQ(block_heads(account),
              (std::vector<std::string>{"네이티브 연결 필요", "기기 인증", "VELTRANO 로그인", "계정 센터"}));
    EXPECT_EQ(must(find_text(account, "오프라인")).color, theme::MUTED);
    EXPECT_EQ(button_state(account, "상태 새로고침"), "disabled");
    EXPECT_EQ(button_state(account, "로그아웃"), "disabled");
    EXPECT_EQ(button_state(account, "보안 로그인"), "disabled");
    EXPECT_EQ(button_state(account, "웹 계정 센터 열기"), "enabled");

    const Node* identity = find_slot(account, ui::SlotKind::text_field);
    const Node* password = find_slot(account, ui::SlotKind::password_field);
    const Node* remember = find_slot(account, ui::SlotKind::checkbox);
    ASSERT_TRUE(identity && password && remember);
    EXPECT_EQ(identity->slot_style,
              (ui::SlotStyle{"이메일 또는 사용자명", "VELTRANO 계정", 11, theme::OUTLINE, theme::CYAN, theme::PANEL_ALT, 14, ""}));
    EXPECT_EQ(password->slot_style.label, "비밀번호");
    EXPECT_EQ(remember->slot_style.label, "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)");
    EXPECT_FALSE(identity->text_field->enabled() || password->text_field->enabled() || remember->checkbox->enabled());
}

TEST_F(HomeAccount, SignInStates) {
    const struct {
        const char* name;
        bool available;
        const char* status;
        const char* status_line;
        const char* account;       // account screen tile
        const char* home_account;  // home screen tile
        bool signed_in;
    } cases[] = {
        {"no backend", false, "{}", "오프라인", "로그인 전", "연결 대기", false},
        {"before the first status", true, "{}", "연결 대기", "로그인 전", "연결 대기", false},
        {"identity without authorisation", true, R"({"identity": "pilot@veltrano.test", "status": "인증 필요"})",
         "인증 필요", "pilot@veltrano.test", "pilot@veltrano.test", false},
        {"authorised flag false", true, R"({"authorized": false, "identity": "pilot"})", "연결 대기", "pilot", "pilot",
         false},
        {"signed in", true, R"({"authorized": true, "identity": "pilot", "status": "정상"})", "정상", "pilot", "pilot",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make(c.available);
        ui.state.status = read_status(Json::parse(c.status));
        ui.switch_to(3);
        const Node& account = active_screen(screen());
        const Node* line = find_text(account, c.status_line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->color, c.signed_in ? theme::GREEN : theme::MUTED);
        EXPECT_EQ(must(tile_value(account, "계정")).value, c.account);
        const Node& state = must(tile_value(account, "인증 상태"));
        EXPECT_EQ(state.value, c.signed_in ? "활성" : "비활성");
        EXPECT_EQ(state.color, c.signed_in ? theme::GREEN : theme::AMBER);
        const auto shields = find_all(account, [](const Node& n) { return n.icon == "SHIELD_OUTLINED"; });
        ASSERT_EQ(shields.size(), 1u);
        EXPECT_EQ(shields[0]->color, c.signed_in ? theme::GREEN : theme::CYAN);
        EXPECT_TRUE(find_text(account, c.signed_in ? "기기 인증 완료" : "기기 인증"));
        EXPECT_EQ(find_text(account, "VELTRANO 로그인") != nullptr, !c.signed_in) << "the sign-in panel";
        EXPECT_EQ(find_slot(account, ui::SlotKind::password_field) != nullptr, !c.signed_in);
        EXPECT_EQ(button_state(account, "로그아웃"), c.signed_in ? "enabled" : "disabled");

        ui.switch_to(0);
        const Node& home = active_screen(screen());
        EXPECT_EQ(must(tile_value(home, "로그인 계정")).value, c.home_account);
        EXPECT_EQ(button_state(home, c.signed_in ? "내 계정 상태" : "계정 연결"), "enabled");
        EXPECT_EQ(button_state(home, c.signed_in ? "계정 연결" : "내 계정 상태"), "absent");
    }
}

TEST_F(HomeAccount, HomeTilesShowSettingsAndGameCount) {
    auto& ui = make();
    ui.state.settings = read_settings(Json::parse(R"({"installed_version": "2.18.10-v3"})"));
    ui.state.games = {{"Tacticool", "C:/A"}, {"Tacticool", "D:/B"}};
    const Node& home = shown();
    EXPECT_EQ(must(tile_value(home, "설치된 패치")).value, "2.18.10-v3");
    EXPECT_EQ(must(tile_value(home, "게임 검색 결과")).value, "2개");
}

TEST_F(HomeAccount, WhileARequestRunsOnlyBackendButtonsAreDisabled) {
    for (bool signed_in : {false, true}) {
        SCOPED_TRACE(signed_in ? "signed in" : "signed out");
        auto& ui = make();
        if (signed_in) ui.state.status = read_status(Json::parse(R"({"authorized": true, "identity": "pilot"})"));
        ui.switch_to(3);
        bridge().hold("discover");
        auto discovering = ui.discover_games();
        ASSERT_TRUE(ui.state.busy);

        const Node& account = active_screen(screen());
        EXPECT_EQ(button_state(account, "상태 새로고침"), "disabled");
        EXPECT_EQ(button_state(account, "로그아웃"), "disabled");
        EXPECT_EQ(button_state(account, "보안 로그인"), signed_in ? "absent" : "disabled");
        EXPECT_EQ(button_state(account, "웹 계정 센터 열기"), "enabled");
        if (!signed_in) {
            EXPECT_TRUE(must(find_slot(account, ui::SlotKind::text_field)).text_field->enabled()) << "fields stay usable";
        }

        ui.switch_to(0);
        const Node& home = active_screen(screen());
        for (const char* label : {signed_in ? "내 계정 상태" : "계정 연결", "게임 탐색", "패치 관리", "웹 대시보드"}) {
            EXPECT_EQ(button_state(home, label), "enabled") << label;
        }
        bridge().release();
        await(std::move(discovering));
    }
}

TEST_F(HomeAccount, BrandBannerShrinksInANarrowWindow) {
    const struct {
        double width;
        double padding, mark, title;
    } cases[] = {{1280, 30, 123, 35}, {700, 18, 82, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        make(true, c.width, 800);
        const Node& home = active_screen(screen());
        const Node& banner = home.children.at(0);
        EXPECT_EQ(banner.padding, (ui::Sides{c.padding, c.padding, c.padding, c.padding}));
        const auto marks = find_all(banner, [](const Node& n) { return n.kind == Kind::image; });
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->value, "veltrano-mark.svg");
        EXPECT_EQ(marks[0]->width, c.mark);
        EXPECT_EQ(marks[0]->height, c.mark);
        EXPECT_EQ(must(find_text(banner, "VELTRANO")).size, c.title);
    }
}

TEST_F(HomeAccount, ButtonsReachTheirActions) {
    const struct {
        const char* name;
        int tab;
        const char* label;
        int opens_tab;      // -1: stays
        const char* op;     // the request sent, or ""
        bool opens_portal;
    } cases[] = {
        {"banner button", 0, "계정 연결", 3, "", false},
        {"find games", 0, "게임 탐색", 1, "", false},
        {"manage patches", 0, "패치 관리", 2, "", false},
        {"web dashboard", 0, "웹 대시보드", -1, "", true},
        {"refresh status", 3, "상태 새로고침", -1, "status", false},
        {"web account centre", 3, "웹 계정 센터 열기", -1, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make();
        press_copy(find_button(open(c.tab), c.label));
        EXPECT_EQ(ui.state.active_tab, c.opens_tab < 0 ? c.tab : c.opens_tab);
        EXPECT_EQ(bridge().ops(), c.op[0] ? std::vector<std::string>{c.op} : std::vector<std::string>{});
        EXPECT_EQ(page().launcher->opened,
                  c.opens_portal ? std::vector<std::string>{PORTAL_URL} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace veltrano
