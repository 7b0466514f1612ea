// End-to-end runs of the demo window against the stand-in backend: real widgets on the offscreen
// platform, driven as a user would.

#include "tests/e2e/demo_window.hpp"

#include "ui/spawn.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Gives these tests their own suite name. Each test calls start() itself, because the delays go
// into the backend's config before the bridge to it is built, and GoogleTest makes a new fixture
// per test, so the state directory and the closed flag begin afresh. From there a click or a
// spawned task sets something going, and wait_for runs the event loop until its outcome can be
// seen.
class DemoWindowTest : public DemoWindow {};

TEST_F(DemoWindowTest, OpensTitledShowsTheStartUpOutcomeAndQuitsTheBackendOnClose) {
    start();
    ui::spawn(ui().bootstrap());
    wait_for([this] { return label("서명된 Windows 패치 2.18.10-p3 확인 완료.") != nullptr; }, "the start-up notice shows");
    EXPECT_EQ(page().window()->windowTitle(), "VELTRANO · 통합 클라이언트");
    EXPECT_GE(page().window()->width(), 420);
    EXPECT_GE(page().window()->height(), 420);

    page().window()->close();  // as the window manager would
    wait_for([this] { return closed(); }, "the window closes");
    // The match takes in the id and the line end, so it pins the number the quit gets after the
    // start-up requests, not just that a quit was sent. A change in the requests start-up makes
    // can therefore break it.
    EXPECT_NE(received().find("{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n"), std::string::npos);
}

TEST_F(DemoWindowTest, ANavigationItemPressedThroughItsAccessibleActionSwitchesTheScreen) {
    start();
    // Puts up a notice first, so that the empty notice at the end proves the switch of screens
    // cleared it.
    ui().inform("알림");
    QWidget* item = accessible(QAccessible::PageTab, "게임 관리");
    ASSERT_NE(item, nullptr);
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(item)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Goes through the accessibility interface with no mouse event, so an item that reacts to the
    // pointer but offers no press action fails here.
    actions->doAction(QAccessibleActionInterface::pressAction());
    wait_for([this] { return label("게임 설치 탐색") != nullptr; }, "the games screen shows");
    EXPECT_EQ(ui().state.active_tab, 1);
    EXPECT_EQ(ui().state.notice, "");
}

TEST_F(DemoWindowTest, SignInSignOutThenChooseAnInstallation) {
    start();
    ui::spawn(ui().bootstrap());
    wait_for([this] { return ui().state.notice.find("확인 완료") != std::string::npos; }, "start-up ends");

    sign_in_as_demo();
    wait_for([this] { return label("기기 인증 활성") != nullptr; }, "the footer turns green");
    EXPECT_NE(label("활성"), nullptr);
    EXPECT_EQ(field("비밀번호"), nullptr) << "the sign-in panel is gone";
    // Reads the client's own copy of the password, since the field that showed it has left the
    // screen by now.
    EXPECT_EQ(ui().password.text(), "");

    click("로그아웃");
    wait_for([this] { return label("안전한 비활성 상태") != nullptr; }, "the footer shows the signed-out state");
    EXPECT_NE(field("비밀번호"), nullptr);
    EXPECT_EQ(field("이메일 또는 사용자명")->text(), "demo@veltrano.test") << "typed text survives every render";

    click("게임 관리");
    click("설치된 게임 검색");
    wait_for([this] { return !ui().state.busy && label("검색된 경로 2개") != nullptr; }, "two installations are listed");
    auto* combo = page().window()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // Down on a closed combo box steps to the next entry without opening the list, so from index 0
    // it lands on games.at(1).
    QTest::keyClick(combo, Qt::Key_Down);  // the second installation
    wait_for([this] { return ui().state.selected_game == ui().state.games.at(1).path; }, "the second installation is chosen");
    EXPECT_NE(label(QString::fromStdString(ui().state.games.at(1).path)), nullptr);

    click("업데이트로 이동");
    wait_for([this] { return label("서명된 패치 관리") != nullptr; }, "the updates screen opens");
}

TEST_F(DemoWindowTest, PatchThenRollBackWithTwoPressesEach) {
    // Patch and downgrade both take 600 ms, long enough to catch the spinner; the client update
    // keeps its delay of 0.
    start(600);
    ui::spawn(ui().bootstrap());
    // Both halves count: two games show that discovery has answered, and the idle flag that no
    // operation is still in progress.
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
    sign_in_as_demo();
    click("패치");

    click("확인 후 설치 실행");
    wait_for([this] { return button("설치 최종 확인 · 실행") != nullptr; }, "the patch is armed");
    // click() looks a button up by its exact name, so finding this label is itself proof that the
    // first press armed the action.
    click("설치 최종 확인 · 실행");
    wait_for([this] { return button("확인 후 설치 실행 진행 중...") != nullptr; }, "the spinner shows");
    EXPECT_FALSE(ui::qt::takes_presses(button("확인 후 설치 실행 진행 중...")));
    EXPECT_NE(accessible(QAccessible::ProgressBar, "진행 중"), nullptr) << "the spinner shows beside it";

    wait_for([this] { return label("✓ 패치 완료 — 2.18.10-p3 설치됨. 게임을 실행할 수 있습니다.") != nullptr; },
             "the green result banner");
    wait_for([this] { return label("✓ 최신 버전 설치 완료") != nullptr; }, "the installed version is up to date");
    int green_versions = 0;
    // Counts instead of stopping at the first match, because several visible labels may carry this
    // version. The text colour tells the installed one apart, and exactly one label may have it.
    for (QLabel* shown : page().window()->findChildren<QLabel*>()) {
        if (shown->isVisible() && shown->text() == "2.18.10-p3" &&
            shown->palette().color(QPalette::WindowText) == QColor("#45E4AE")) {
            ++green_versions;
        }
    }
    EXPECT_EQ(green_versions, 1) << "the installed version tile turns green";

    click("이전 패치 확인");
    // click() fails on a control that takes no presses, so the wait covers that too; the null
    // check before it guards the lookup while the button is absent.
    wait_for([this] { return !ui().state.busy && button("되돌리기") && ui::qt::takes_presses(button("되돌리기")); }, "rollback is possible");
    click("되돌리기");
    // No wait is needed between the two presses: click() ends by sending the posted events, so the
    // armed label is already there.
    click("다운그레이드 최종 확인 · 실행");
    wait_for([this] { return label("✓ 다운그레이드 완료 — 2.18.10-p2 설치됨. 게임을 실행할 수 있습니다.") != nullptr && !ui().state.busy; },
             "the rollback result and the settings reload");
    EXPECT_EQ(ui().state.settings.installed_version, "2.18.10-p2");
}

TEST_F(DemoWindowTest, ClosingDuringAPatchWaitsForTheBackendThenAsksItToQuit) {
    // Four seconds leave room to close the window twice and change screens while the patch still
    // runs.
    start(4000);
    ui::spawn(ui().bootstrap());
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
    sign_in_as_demo();
    click("패치");
    click("확인 후 설치 실행");
    click("설치 최종 확인 · 실행");
    wait_for([this] { return ui().state.patch_running; }, "the patch runs");

    page().window()->close();
    page().window()->close();  // a second close does nothing more
    wait_for([this] { return ui().state.closing; }, "the close is taken in");
    EXPECT_TRUE(ui().state.patch_running);
    EXPECT_TRUE(page().window()->isVisible()) << "the window stays while the backend installs";
    EXPECT_FALSE(closed());
    click("홈");
    // Unless the patch has ended already on a slow machine, and the window with it.
    if (!closed()) {
        EXPECT_EQ(ui().state.active_tab, 0);
        EXPECT_TRUE(label("작업이 끝나면 창을 닫습니다.")) << "a switch of screens keeps the closing notice";
    }

    wait_for([this] { return closed(); }, "the window closes after the patch");
    // Read from the state, because label() finds visible widgets and the window is closed by now.
    EXPECT_EQ(ui().state.last_patch_result, "✓ 패치 완료 — 2.18.10-p3 설치됨. 게임을 실행할 수 있습니다.");
    const std::string lines = received();
    // The log is searched as plain text, so the spacing matters: the quit is recorded with a space
    // after the colon, the patch without one.
    const auto patch = lines.find("\"op\":\"patch\"");
    const auto quit = lines.find("\"op\": \"quit\"");
    ASSERT_NE(patch, std::string::npos);
    ASSERT_NE(quit, std::string::npos);
    EXPECT_LT(patch, quit);
    // The search starts at the patch, so the settings requests of start-up do not count. What it
    // rules out is the reload that otherwise follows a finished patch.
    EXPECT_EQ(lines.find("\"op\":\"settings\"", patch), std::string::npos) << "nothing else after the close";
    auto* bridge = dynamic_cast<WindowsBridge*>(ui().bridge.get());
    EXPECT_EQ(bridge->last_stop(), WindowsBridge::StopKind::orderly) << "never terminated mid-install";
}

TEST_F(DemoWindowTest, ClientUpdateStagesThenRestartEndsTheProgram) {
    // Delays the client update alone, by 400 ms, so its progress label can be seen.
    start(0, 400);
    ui::spawn(ui().bootstrap());
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
    click("설정");
    click("클라이언트 업데이트 확인");
    wait_for([this] { return label("서명된 클라이언트 업데이트 0.1.9 확인 완료 (현재 0.1.8).") != nullptr; }, "the check");
    click("업데이트 후 재시작 설치");
    click("재시작 설치 최종 확인 · 실행");
    wait_for([this] { return button("업데이트 후 재시작 설치 진행 중...") != nullptr; }, "the update runs");
    wait_for([this] { return button("지금 재시작하고 설치") != nullptr; }, "the restart button appears");
    EXPECT_NE(label("✓ 0.1.9 검증 완료 — 아래 버튼으로 재시작하면 스텔스 설치 후 자동 실행됩니다."), nullptr);

    // Unlike the update before it, the restart takes a single press. The page's close callback
    // sets closed(), which stands for the end of the program while the test itself runs on.
    click("지금 재시작하고 설치");
    wait_for([this] { return closed(); }, "the program ends");
    EXPECT_EQ(ui().state.last_client_result, "✓ 0.1.9 설치를 위해 재시작합니다...");
}

}  // namespace
}  // namespace veltrano
