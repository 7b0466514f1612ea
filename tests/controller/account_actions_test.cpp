// Signing in and out, and opening the account portal.

#include "controller/endpoints.hpp"
#include "tests/support/controller_fixture.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Kind = FakeBridge::Kind;

class AccountActions : public ControllerTest {};

// Builds long inputs from one unit; `unit` may take several bytes, so `times` counts characters,
// not bytes.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// The Hangul cases tell characters from bytes: eleven syllables take 33 bytes in UTF-8 and are
// still refused. The wide and no-break blanks around "abc" show that trimming goes beyond ASCII,
// and "  ten-chars " reaches twelve only because its three blanks count.
TEST_F(AccountActions, InputLimitsCountCharactersAfterTrimmingTheIdentityOnly) {
    const std::string limits = "사용자명은 3자 이상, 비밀번호는 12자 이상 입력하세요.";
    const struct {
        const char* name;
        std::string identity;
        std::string password;
        bool sent;
    } cases[] = {
        {"two letters inside blanks", "  ab \t", "twelve-chars", false},
        {"exactly three", "abc", "twelve-chars", true},
        {"three after trimming", "\u3000 abc\u00a0", "twelve-chars", true},
        {"eleven characters", "abc", "eleven-char", false},
        {"twelve Hangul syllables", "abc", repeat("가", 12), true},
        {"eleven Hangul syllables", "abc", repeat("가", 11), false},
        {"blanks count in the password", "abc", "  ten-chars ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called for each case, since the call counts below expect no requests left over from the
        // case before.
        auto& ui = make();
        ui.identity.set_text(c.identity);
        ui.password.set_text(c.password);
        run(ui.sign_in());
        ASSERT_EQ(bridge().ops().size(), c.sent ? 2u : 0u);  // login, then the status refresh
        if (!c.sent) {
            EXPECT_EQ(ui.state.notice, limits);
            EXPECT_TRUE(ui.state.notice_error);
            EXPECT_EQ(ui.password.text(), c.password) << "a refused input keeps both fields";
            EXPECT_EQ(ui.identity.text(), c.identity);
            continue;
        }
        // Keys in this order; the identity trimmed, the password as typed, remember as a boolean.
        Json expected = Json::object();
        expected["identity"] = "abc";
        expected["password"] = c.password;
        expected["remember"] = false;
        // Comparing the dumped text checks the order of the keys as well as their values.
        EXPECT_EQ(bridge().calls[0].args.dump(), expected.dump());
        EXPECT_EQ(ui.identity.text(), c.identity) << "the field keeps the blanks the user typed";
        EXPECT_EQ(ui.password.text(), "");
    }
}

TEST_F(AccountActions, SuccessfulSignInShowsItsNoticeOnlyWhileTheStatusLoads) {
    auto& ui = make();
    ui.identity.set_text("demo@veltrano.test");
    ui.password.set_text("correct horse battery");
    ui.remember.set_checked(true);
    // Holding the status request stops sign_in between the login and the refresh, the only stretch
    // in which the success notice can be seen.
    bridge().hold("status");
    bridge().answer("status", Json::parse(R"({"authorized": true, "identity": "demo@veltrano.test"})"));
    // Kept rather than awaited: waiting here would never end, because the held status is released
    // further down.
    auto signing_in = ui.sign_in();
    EXPECT_EQ(bridge().calls[0].args["remember"], true);
    EXPECT_EQ(ui.state.notice, "네이티브 기기 인증이 완료되었습니다.");
    EXPECT_FALSE(ui.state.notice_error);
    EXPECT_EQ(ui.password.text(), "");
    bridge().release();
    await(std::move(signing_in));
    // The finished refresh clears the login's notice, and only its answer makes the account
    // linked.
    EXPECT_EQ(ui.state.notice, "");
    EXPECT_TRUE(ui.linked());
}

// The login itself goes through, so the error has to replace the success notice. With no status
// received, the account does not count as linked.
TEST_F(AccountActions, ARefreshFailingAfterLoginShowsTheRefreshError) {
    auto& ui = make();
    ui.identity.set_text("abc");
    ui.password.set_text("123456789012");
    bridge().fail("status", Kind::rejected, "상태 조회 실패");
    run(ui.sign_in());
    EXPECT_EQ(ui.state.notice, "상태 조회 실패");
    EXPECT_TRUE(ui.state.notice_error);
    EXPECT_FALSE(ui.linked());
}

TEST_F(AccountActions, RefusedLoginEmptiesThePasswordAndSkipsTheRefresh) {
    auto& ui = make();
    ui.identity.set_text("abc");
    ui.password.set_text("123456789012");
    bridge().fail("login", Kind::rejected, "계정 정보가 올바르지 않습니다.");
    run(ui.sign_in());
    // No "status" may follow a refused login. Unlike input refused for its length, which never
    // leaves the client, a password that was sent is emptied even on failure.
    EXPECT_EQ(bridge().ops(), std::vector<std::string>{"login"});
    EXPECT_EQ(ui.state.notice, "계정 정보가 올바르지 않습니다.");
    EXPECT_EQ(ui.password.text(), "");
}

TEST_F(AccountActions, EnterInThePasswordFieldWhileARequestRunsOnlyEmptiesTheField) {
    auto& ui = make();
    // The held discovery keeps a request running while Enter is pressed.
    bridge().hold("discover");
    auto discovering = ui.discover_games();
    ui.identity.set_text("abc");
    ui.password.set_text("123456789012");
    // Clears what the discovery may have shown, so the empty notice checked below proves that
    // submitting said nothing.
    ui.inform("");
    const auto calls = bridge().calls.size();
    ui.password.submit();
    EXPECT_EQ(bridge().calls.size(), calls);
    EXPECT_EQ(ui.password.text(), "");
    EXPECT_EQ(ui.state.notice, "");
    ui.identity.submit();  // does nothing
    bridge().release();
    // The pending task is finished before the test ends rather than left suspended.
    await(std::move(discovering));
}

// Enter on the checkbox follows the button's state, so while a request runs it also leaves the
// password in place, whereas Enter in the password field empties it.
TEST_F(AccountActions, EnterOnTheCheckboxSignsInAsTheButtonWouldAndNotWhileItIsDisabled) {
    auto& ui = make();
    ui.identity.set_text("abc");
    ui.password.set_text("123456789012");
    bridge().hold("discover");
    auto discovering = ui.discover_games();
    ui.remember.submit();
    EXPECT_EQ(bridge().ops(), std::vector<std::string>{"discover"}) << "the button is disabled: nothing happens";
    EXPECT_EQ(ui.password.text(), "123456789012");
    bridge().release();
    await(std::move(discovering));

    ui.remember.submit();
    // submit hands back no task to await, so the work it started is run to its end here.
    settle();
    EXPECT_EQ(bridge().ops(), (std::vector<std::string>{"discover", "login", "status"}));
    // Index 1 is the login, as the discovery was call 0.
    EXPECT_EQ(bridge().calls.at(1).args["password"], "123456789012");
    EXPECT_EQ(ui.password.text(), "");
}

TEST_F(AccountActions, AnIdentityWithHiddenCharactersIsDrawnWhenEditedAndGoesOutAsTheFieldHoldsIt) {
    auto& ui = make();
    ui.switch_to(3);
    // Lets the drawing caused by the switch finish, so it is not counted as an update of the first
    // edit.
    settle();
    const struct {
        const char* name;
        std::string text;
        bool renders;  // the note beside the field comes, changes or goes
    } edits[] = {
        {"plain", "demo@veltrano.test", false},
        {"hidden characters come", "user\u202Emoc.evil@demo", true},
        {"they change", "user\u202Emoc.evil@demo.x", true},
        {"they go", "demo@veltrano.test", true},
        {"plain again", "demo@veltrano.test ", false},
    };
    // The rows build on each other: each expectation compares the new text with the one the row
    // before left in the field, so their order matters. The last row changes only a plain blank
    // and must cause no drawing.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const int before = page().updates;
        ui.identity.edit(e.text);
        settle();
        EXPECT_EQ(page().updates > before, e.renders);
    }

    const std::string identity = "user\u202Emoc.evil@demo";
    ui.identity.edit(identity);
    ui.password.set_text("123456789012");
    run(ui.sign_in());
    ASSERT_FALSE(bridge().calls.empty());
    // U+202E reverses how the text is displayed; the request must carry it unchanged, not a
    // cleaned or escaped form.
    EXPECT_EQ(bridge().calls.at(0).args["identity"], identity) << "what goes out is what the field holds";
}

TEST_F(AccountActions, SignOutForgetsTheStatusButKeepsTheFields) {
    auto& ui = make();
    // The status is set directly, so the test needs no sign-in and the bridge sees only the
    // logout.
    ui.state.status = read_status(Json::parse(R"({"authorized": true, "identity": "p"})"));
    ui.identity.set_text("p");
    ui.remember.set_checked(true);
    run(ui.sign_out());
    // Compared with a default AccountStatus, so no field of the old status may survive, not just
    // the authorized flag.
    EXPECT_EQ(ui.state.status, AccountStatus{});
    EXPECT_FALSE(ui.linked());
    EXPECT_EQ(ui.state.notice, "기기 인증을 종료했습니다.");
    EXPECT_EQ(ui.identity.text(), "p");
    EXPECT_TRUE(ui.remember.checked());

    ui.state.status = read_status(Json::parse(R"({"authorized": true})"));
    // The second round signs out again with a refusal: the status may be dropped only once the
    // backend has agreed.
    bridge().fail("logout", Kind::rejected, "거부");
    run(ui.sign_out());
    EXPECT_TRUE(ui.linked()) << "a refused sign-out keeps the status";
}

TEST_F(AccountActions, PortalOpensThroughTheLauncherAndAFailureNamesTheAddress) {
    auto& ui = make(false);  // works without a backend, outside the request gate
    run(ui.open_portal());
    EXPECT_EQ(page().launcher->opened, std::vector<std::string>{PORTAL_URL});
    EXPECT_EQ(ui.state.notice, "");
    page().launcher->fail = true;
    run(ui.open_portal());
    // The notice carries the full address, so the user can still reach the portal by hand.
    EXPECT_EQ(ui.state.notice, std::string("계정 센터를 열 수 없습니다. ") + PORTAL_URL);
    EXPECT_TRUE(ui.state.notice_error);
    // Pins the address itself to an encrypted scheme and the dashboard page, which the comparisons
    // with PORTAL_URL above would not notice changing.
    EXPECT_TRUE(std::string(PORTAL_URL).starts_with("https://"));
    EXPECT_TRUE(std::string(PORTAL_URL).ends_with("/dashboard"));
}

}  // namespace
}  // namespace veltrano
