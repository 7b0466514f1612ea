// The home and account screens: status tiles, the sign-in state, and what can be pressed when.

#include "tests/views/view_queries.hpp"
#include "views/screens.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

TEST(HomeAccount, HomeWithoutBackend) {
    RecordingIntents intents;
    const Node home = views::home(without_backend(), intents);
    // The notice about the missing backend comes directly after the brand banner, ahead of the
    // status and shortcut blocks.
    EXPECT_EQ(block_heads(home),
              (std::vector<std::string>{"VELTRANO", "네이티브 연결 필요", "내 클라이언트 상태", "바로 가기"}));
    EXPECT_EQ(must(tile_value(home, "로그인 계정")).value, "연결 대기");
    EXPECT_EQ(must(tile_value(home, "설치된 패치")).value, "확인 전");
    EXPECT_EQ(must(tile_value(home, "게임 검색 결과")).value, "0개");
    // These buttons switch screens or open the portal, so a missing backend does not disable them.
    for (const char* label : {"계정 연결", "게임 탐색", "패치 관리", "웹 대시보드"}) {
        EXPECT_EQ(button_state(home, label), "enabled") << label;
    }
}

TEST(HomeAccount, AccountWithoutBackend) {
    RecordingIntents intents;
    const Node account = views::account(without_backend(), intents);
    EXPECT_EQ(block_heads(account),
              (std::vector<std::string>{"네이티브 연결 필요", "기기 인증", "VELTRANO 로그인", "계정 센터"}));
    EXPECT_EQ(must(find_text(account, "오프라인")).color, theme::MUTED);
    // Refreshing, signing out and signing in each need the backend and are disabled, while the web
    // account centre below stays open to the user.
    EXPECT_EQ(button_state(account, "상태 새로고침"), "disabled");
    EXPECT_EQ(button_state(account, "로그아웃"), "disabled");
    EXPECT_EQ(button_state(account, "보안 로그인"), "disabled");
    EXPECT_EQ(button_state(account, "웹 계정 센터 열기"), "enabled");
}

TEST(HomeAccount, TheSignInFormPlacesTheThreeInputControlsOfTheIntents) {
    RecordingIntents intents;
    const Node account = views::account(with_backend(), intents);
    const auto* form = panel_items(account, "VELTRANO 로그인");
    ASSERT_NE(form, nullptr);
    const Node* identity = find_slot(account, ui::SlotKind::text_field);
    const Node* password = find_slot(account, ui::SlotKind::password_field);
    const Node* remember = find_slot(account, ui::SlotKind::checkbox);
    // The three lookups give null when a control is missing, and the lines below dereference them
    // without another check.
    ASSERT_TRUE(identity && password && remember);
    // Addresses are compared, not contents: the view must place the very controls the intents own.
    // A tree is built anew for each state, so a control created by the view would lose what was
    // typed.
    EXPECT_EQ(identity->text_field, &intents.identity) << "the field that keeps what the user typed";
    EXPECT_EQ(password->text_field, &intents.password);
    EXPECT_EQ(remember->checkbox, &intents.remember);
    EXPECT_EQ(identity->slot_style,
              (ui::SlotStyle{"이메일 또는 사용자명", "VELTRANO 계정", 11, theme::OUTLINE, theme::CYAN, theme::PANEL_ALT, 14, ""}));
    EXPECT_EQ(password->slot_style.label, "비밀번호");
    EXPECT_EQ(remember->slot_style.label, "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)");
    // The promise about the password is expected as the last item of the panel, so anything
    // appended after it breaks this check.
    EXPECT_EQ(texts(form->back()), std::vector<std::string>{"비밀번호는 저장하거나 로그에 남기지 않습니다."});
}

TEST(HomeAccount, SignInStates) {
    // Signed in requires both a backend and an authorised status. The second row has the
    // authorisation without the backend and counts as signed out, although the tiles still show
    // the known identity.
    const struct {
        const char* name;
        bool available;
        AccountStatus status;
        // Without a backend the line reads 오프라인 whatever the status says. With one, it shows the
        // status message, or 연결 대기 when the status was given none.
        const char* status_line;
        // The two screens use different placeholders for an empty identity: 로그인 전 here and 연결 대기
        // on the home screen. Once an identity is known, both show it, authorised or not.
        const char* account;       // account screen tile
        const char* home_account;  // home screen tile
        bool signed_in;
    } cases[] = {
        {"no backend", false, {}, "오프라인", "로그인 전", "연결 대기", false},
        {"no backend though authorised", false, account_status(true, "pilot"), "오프라인", "pilot", "pilot", false},
        {"before the first status", true, {}, "연결 대기", "로그인 전", "연결 대기", false},
        {"identity without authorisation", true, account_status(false, "pilot@veltrano.test", "인증 필요"), "인증 필요",
         "pilot@veltrano.test", "pilot@veltrano.test", false},
        {"not authorised", true, account_status(false, "pilot"), "연결 대기", "pilot", "pilot", false},
        {"signed in", true, account_status(true, "pilot", "정상"), "정상", "pilot", "pilot", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingIntents intents;
        ClientState s = c.available ? with_backend() : without_backend();
        s.status = c.status;

        const Node account = views::account(s, intents);
        const Node* line = find_text(account, c.status_line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->color, c.signed_in ? theme::GREEN : theme::MUTED);
        EXPECT_EQ(must(tile_value(account, "계정")).value, c.account);
        const Node& state = must(tile_value(account, "인증 상태"));
        EXPECT_EQ(state.value, c.signed_in ? "활성" : "비활성");
        // Being inactive is amber in this tile but muted in the status line above, so the two
        // colours cannot share one expression.
        EXPECT_EQ(state.color, c.signed_in ? theme::GREEN : theme::AMBER);
        const auto shields = find_all(account, [](const Node& n) { return n.icon == "SHIELD_OUTLINED"; });
        // Asserted before the element is read, and it also makes sure that one shield changes
        // colour instead of a second one being added.
        ASSERT_EQ(shields.size(), 1u);
        EXPECT_EQ(shields[0]->color, c.signed_in ? theme::GREEN : theme::CYAN);
        EXPECT_TRUE(find_text(account, c.signed_in ? "기기 인증 완료" : "기기 인증"));
        // The whole panel goes away after signing in, not just its fields; the next line makes
        // sure that no password field is left elsewhere on the screen.
        EXPECT_EQ(panel_items(account, "VELTRANO 로그인") != nullptr, !c.signed_in) << "the sign-in panel";
        EXPECT_EQ(find_slot(account, ui::SlotKind::password_field) != nullptr, !c.signed_in);
        EXPECT_EQ(button_state(account, "로그아웃"), c.signed_in ? "enabled" : "disabled");

        const Node home = views::home(s, intents);
        EXPECT_EQ(must(tile_value(home, "로그인 계정")).value, c.home_account);
        EXPECT_EQ(button_state(home, c.signed_in ? "내 계정 상태" : "계정 연결"), "enabled");
        // The home button changes its label with the sign-in state, so the label of the other
        // state must be absent; finding it would mean that both are shown at once.
        EXPECT_EQ(button_state(home, c.signed_in ? "계정 연결" : "내 계정 상태"), "absent");
    }
}

TEST(HomeAccount, HomeTilesShowSettingsAndGameCount) {
    RecordingIntents intents;
    ClientState s = with_backend();
    s.settings.installed_version = "2.18.10-v3";
    s.games = {{"Tacticool", "C:/A"}, {"Tacticool", "D:/B"}};
    const Node home = views::home(s, intents);
    EXPECT_EQ(must(tile_value(home, "설치된 패치")).value, "2.18.10-v3");
    // The number is the size of the game list, so two entries give 2개, and no selection is needed
    // for them to count.
    EXPECT_EQ(must(tile_value(home, "게임 검색 결과")).value, "2개");
}

// Being busy blocks what would start another request and leaves navigation alone, whether the user
// is signed in or not.
TEST(HomeAccount, WhileARequestRunsOnlyBackendButtonsAreDisabled) {
    for (bool signed_in : {false, true}) {
        SCOPED_TRACE(signed_in ? "signed in" : "signed out");
        RecordingIntents intents;
        ClientState s = with_backend();
        if (signed_in) s.status = account_status(true, "pilot");
        s.busy = true;

        const Node account = views::account(s, intents);
        EXPECT_EQ(button_state(account, "상태 새로고침"), "disabled");
        EXPECT_EQ(button_state(account, "로그아웃"), "disabled");
        // When signed in the button is absent rather than disabled, because the panel holding it
        // is not built at all.
        EXPECT_EQ(button_state(account, "보안 로그인"), signed_in ? "absent" : "disabled");
        EXPECT_EQ(button_state(account, "웹 계정 센터 열기"), "enabled");
        // Removing the form while a sign-in request runs would take the input away from the user
        // in the middle of it, so busy may disable its button but not hide its fields.
        EXPECT_EQ(find_slot(account, ui::SlotKind::text_field) != nullptr, !signed_in) << "the form stays while it waits";

        const Node home = views::home(s, intents);
        for (const char* label : {signed_in ? "내 계정 상태" : "계정 연결", "게임 탐색", "패치 관리", "웹 대시보드"}) {
            EXPECT_EQ(button_state(home, label), "enabled") << label;
        }
    }
}

TEST(HomeAccount, BrandBannerShrinksInANarrowWindow) {
    // The mobile flag alone picks between the two sets of sizes; no window width is involved in
    // this test.
    const struct {
        bool mobile;
        double padding, mark, title;
    } cases[] = {{false, 30, 123, 35}, {true, 18, 82, 24}};
    RecordingIntents intents;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile ? "narrow" : "wide");
        ClientState s = with_backend();
        s.mobile = c.mobile;
        const Node home = views::home(s, intents);
        // The banner has to be the first child of the home screen; the searches below look inside
        // it only, so images elsewhere do not count.
        const Node& banner = home.children.at(0);
        EXPECT_EQ(banner.padding, (ui::Sides{c.padding, c.padding, c.padding, c.padding}));
        const auto marks = find_all(banner, [](const Node& n) { return n.kind == Kind::image; });
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->value, "veltrano-mark.svg");
        EXPECT_EQ(marks[0]->width, c.mark);
        // Width and height are checked against the same number, so the mark stays square in both
        // sizes, 123 or 82.
        EXPECT_EQ(marks[0]->height, c.mark);
        EXPECT_EQ(must(find_text(banner, "VELTRANO")).size, c.title);
    }
}

TEST(HomeAccount, ButtonsAskForTheirIntents) {
    // Signing out is the one account button here that needs an authorised status, as it is
    // disabled otherwise. The banner button is tried in both states, since its label changes but
    // its target, tab 3, does not.
    const struct {
        const char* name;
        bool signed_in;
        bool account_screen;
        const char* label;
        const char* asked;
    } cases[] = {
        {"banner button", false, false, "계정 연결", "switch_to(3)"},
        {"banner button when signed in", true, false, "내 계정 상태", "switch_to(3)"},
        {"find games", false, false, "게임 탐색", "switch_to(1)"},
        {"manage patches", false, false, "패치 관리", "switch_to(2)"},
        {"web dashboard", false, false, "웹 대시보드", "open_portal()"},
        {"refresh status", false, true, "상태 새로고침", "refresh_account()"},
        {"sign in", false, true, "보안 로그인", "sign_in()"},
        {"sign out", true, true, "로그아웃", "sign_out()"},
        {"web account centre", false, true, "웹 계정 센터 열기", "open_portal()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh intents for each row keep requests from an earlier row out of the record.
        RecordingIntents intents;
        ClientState s = with_backend();
        if (c.signed_in) s.status = account_status(true, "pilot");
        const Node screen = c.account_screen ? views::account(s, intents) : views::home(s, intents);
        press(must(find_button(screen, c.label)));
        // Comparing with a list of one entry also proves that the press asked for nothing else.
        EXPECT_EQ(intents.take(), std::vector<std::string>{c.asked});
    }
}

}  // namespace
}  // namespace veltrano
