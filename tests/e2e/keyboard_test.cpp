// The client's window used from the keyboard and through assistive technology: the order Tab walks on
// every screen, Escape, sign-in by an accessibility interface, the offline sign-in controls, and the
// patch pressed from the keyboard keeping the user's place.

#include "tests/e2e/client_window.hpp"

#include <algorithm>

#include "ui/spawn.hpp"

#include <QAccessibleEditableTextInterface>
#include <QScrollBar>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Tab from where the focus is, round once: the names of the stops in order.
std::vector<QString> tab_round(QWidget* window, bool forward) {
    std::vector<QString> names;
    QWidget* first = nullptr;
    // The bound keeps a focus chain that never returns to its first stop from looping forever;
    // such a walk gives 60 names and fails the comparison.
    for (int i = 0; i < 60; ++i) {
        press_key(window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        // Compares widgets, not names, so two controls read out alike do not end the round early.
        // With nine stops the tenth press lands on the first again and nine names come back. If
        // the first press leaves no widget focused, null equals null and the list is empty.
        if (now == first) break;
        if (!first) first = now;
        names.push_back(name_of(now));
    }
    return names;
}

// A widget's place in the scrolled content's view, or -1 when it is not wholly in view.
int in_view(QWidget* widget) {
    // Climbs to the nearest scrolled column. A null widget skips the loop, and one outside any
    // column, such as a sidebar item, runs out of parents; both give -1, the same as a widget
    // scrolled out of view.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* column = qobject_cast<ui::qt::ScrollColumn*>(up)) {
            const QRect box(widget->mapTo(column->viewport(), QPoint(0, 0)), widget->size());
            // The whole box has to fit. In a view 600 high, a button 40 high at 560 ends on the
            // last row and gives 560; at 570 it sticks out and gives -1. A top of 0 is a valid
            // place, so callers compare with >= 0.
            return column->viewport()->rect().contains(box) ? box.top() : -1;
        }
    }
    return -1;
}

// Opens a new client for each case and compares one round of Tab, then one of Shift+Tab, with the
// full list of stops. The names must match exactly, so a control added, moved or renamed on these
// screens needs its entry here.
TEST_F(ClientWindow, TabWalksEveryScreenInTheOrderItShows) {
    const std::vector<QString> sidebar{"홈", "게임 관리", "패치", "계정 센터", "설정"};
    struct Case {
        const char* what;
        bool narrow;
        bool signed_in;
        int screen;
        std::vector<QString> content;
    };
    const Case cases[] = {
        {"home", false, true, 0, {"내 계정 상태", "게임 탐색", "패치 관리", "웹 대시보드"}},
        {"games", false, true, 1, {"설치된 게임 검색", "확인된 게임 설치 경로", "업데이트로 이동"}},
        {"updates", false, true, 2, {"최신 패치 확인", "확인 후 설치 실행", "이전 패치 확인"}},
        {"account, signed out", false, false, 3,
         {"상태 새로고침", "이메일 또는 사용자명", "비밀번호", "비밀번호 표시",
          "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)", "보안 로그인", "웹 계정 센터 열기"}},
        {"preferences", false, true, 4, {"게임 종료 후 자동 업데이트 사용", "설정 다시 불러오기", "클라이언트 업데이트 확인", "계정 센터"}},
        {"updates, narrow", true, true, 2, {"최신 패치 확인", "확인 후 설치 실행", "이전 패치 확인"}},
    };
    for (const Case& c : cases) {
        open(c.narrow ? QSize(420, 860) : QSize(1280, 800), c.signed_in);
        ui_->switch_to(c.screen);
        QCoreApplication::processEvents();
        // The sidebar comes first in the wide window; the bottom bar last in the narrow one.
        std::vector<QString> expected = c.narrow ? c.content : sidebar;
        // Both ends of the range hang on the same condition, so they come from one list. The wide
        // home screen gives 5 + 4 = 9 names, sidebar first; the narrow updates screen gives 3 + 5
        // = 8, content first.
        expected.insert(expected.end(), c.narrow ? sidebar.begin() : c.content.begin(), c.narrow ? sidebar.end() : c.content.end());

        window()->setFocus();  // before everything
        EXPECT_EQ(tab_round(window(), true), expected) << c.what;
        // The forward round ended on its first stop, so the starting point has to be set again.
        window()->setFocus();
        std::vector<QString> backwards = tab_round(window(), false);
        // Backwards from the window the last control comes first, so the names are turned round to
        // be compared with the same list.
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, expected) << c.what << ", with Shift+Tab";
        // Destroys the client before its page; without this the next open() would replace the page
        // while the old client built on it still exists. GoogleTest's own call after the last case
        // finds empty pointers and does nothing.
        TearDown();
    }
}

TEST_F(ClientWindow, EscapeDisarmsAndStartsNothing) {
    open({1280, 800}, true);
    ui_->switch_to(2);
    QCoreApplication::processEvents();
    QWidget* patch = shown<QAbstractButton>(window(), "확인 후 설치 실행");
    ASSERT_TRUE(patch);
    // press_key sends to whatever holds the focus, so the button must have it before Return can
    // arm it.
    ui::qt::focus_from_keyboard(patch);
    press_key(window(), Qt::Key_Return);
    ASSERT_TRUE(ui_->state.patch_armed);
    EXPECT_EQ(name_of(QApplication::focusWidget()), "설치 최종 확인 · 실행");

    press_key(window(), Qt::Key_Escape);
    EXPECT_FALSE(ui_->state.patch_armed);
    EXPECT_EQ(name_of(QApplication::focusWidget()), "확인 후 설치 실행") << "the focus stays on the button";
    // A second Escape, with nothing armed, must leave things as they are and not act as a toggle.
    press_key(window(), Qt::Key_Escape);
    EXPECT_FALSE(ui_->state.patch_armed);
    // open() fills the state by hand and runs no start-up, so the list of operations has to be
    // empty for the whole test, not just since the Escape.
    EXPECT_EQ(bridge_->ops(), std::vector<std::string>{}) << "nothing went to the backend";
}

TEST_F(ClientWindow, TheIdentityFieldNamesHiddenCharactersToTheEyeAndToAssistiveTechnology) {
    open({1280, 800}, false);
    ui_->switch_to(3);
    QCoreApplication::processEvents();
    QLineEdit* identity = shown<QLineEdit>(window(), "이메일 또는 사용자명");
    ASSERT_TRUE(identity);
    const QString note = "보이지 않는 제어 문자가 들어 있습니다: user⟨U+202E⟩moc.evil@demo";
    // Searches the visible labels afresh on each call, so it holds whether the note is created,
    // hidden or removed in between.
    const auto note_shown = [&] {
        for (QLabel* label : window()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == note) return true;
        }
        return false;
    };
    identity->setFocus();
    // U+202E reverses the direction of the text after it, so what the eye reads differs from what
    // the field holds. The note spells the character out as ⟨U+202E⟩ in its place.
    identity->insert(QString::fromUtf8("user\u202Emoc.evil@demo"));  // pasted
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(note_shown());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(identity)->text(QAccessible::Description), note);
    EXPECT_EQ(identity->text(), QString::fromUtf8("user\u202Emoc.evil@demo")) << "the field keeps what it holds";
    EXPECT_TRUE(identity->hasFocus()) << "the note appearing moves nothing";

    // insert() replaces the selection, so the hidden character goes and the plain address arrives
    // in one step.
    identity->selectAll();
    identity->insert("demo@veltrano.test");
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(note_shown());
    EXPECT_EQ(identity->accessibleDescription(), "") << "the field's own description again (its hint)";
}

TEST(OfflineWindow, TheSignInControlsAreDisabledTheRevealToggleToo) {
    // The page is declared before the client, so it is destroyed after it, the order the fixtures
    // keep in TearDown. The client gets no bridge here.
    ui::qt::QtPage page;
    page.show();
    VeltranoUI ui(page, Platform::other);
    ui.switch_to(3);
    QCoreApplication::processEvents();
    int seen = 0;
    for (QWidget* w : page.window()->findChildren<QWidget*>()) {
        const QString name = name_of(w);
        // Keeps to fields and buttons, so a text label with the same wording as a control is not
        // counted.
        if (!w->isVisible() || (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w))) continue;
        if (name == "이메일 또는 사용자명" || name == "비밀번호" || name == "비밀번호 표시" ||
            name.startsWith("이 PC에서 로그인 유지")) {
            EXPECT_FALSE(w->isEnabled()) << name.toStdString();
            ++seen;
        }
    }
    // Guards against passing on nothing: if a control were renamed or hidden, the loop would skip
    // it without a word. The four are the two fields, the reveal toggle and the stay-signed-in
    // box.
    EXPECT_EQ(seen, 4);
}

class AssistedDemo : public DemoWindow {};

TEST_F(AssistedDemo, SigningInThroughAnAccessibilityInterfaceSendsWhatWasSet) {
    start();
    ui::spawn(ui().bootstrap());
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
    click("계정 센터");
    QLineEdit* identity = field("이메일 또는 사용자명");
    QLineEdit* password = field("비밀번호");
    ASSERT_TRUE(identity && password);
    // As screen readers and voice input do it: no key presses.
    QAccessible::queryAccessibleInterface(identity)->setText(QAccessible::Value, "demo@veltrano.test");
    // Takes another road than the identity: text inserted at an offset instead of a whole value
    // set. The client has to notice both, though neither sends a key event.
    QAccessible::queryAccessibleInterface(password)->editableTextInterface()->insertText(0, "veltrano-demo-2026");
    QWidget* sign_in = accessible(QAccessible::Button, "보안 로그인");
    ASSERT_TRUE(sign_in);
    QAccessible::queryAccessibleInterface(sign_in)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    wait_for([this] { return ui().linked() && !ui().state.busy; }, "the device is signed in");
    EXPECT_NE(received().find("\"identity\":\"demo@veltrano.test\""), std::string::npos);
}

class KeyboardDemo : public DemoWindow {
protected:
    // Whether the banner showing `text` was told to assistive technology when it last appeared.
    bool told(QLabel* text) {
        // The list holds banners while the caller has the label inside one, hence the ancestor
        // test. A banner deleted since reads as null through its QPointer and is passed over.
        const auto& told = page().place().told();
        return std::any_of(told.begin(), told.end(), [text](const QPointer<QWidget>& b) { return b && b->isAncestorOf(text); });
    }
};

TEST_F(KeyboardDemo, APatchFromTheKeyboardKeepsThePlaceAndShowsTheNoticeAndTheOutcome) {
    start(600);
    ui::spawn(ui().bootstrap());
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
    sign_in_as_demo();
    click("패치");
    QWidget* window = page().window();
    window->resize(1280, 640);  // the patch button stands below the fold
    // Qt reports no focus widget while the application has no active window, and the steps below
    // depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Tab to the patch button, which stands below the fold.
    for (int i = 0; i < 20 && name_of(QApplication::focusWidget()) != "확인 후 설치 실행"; ++i) press_key(window, Qt::Key_Tab);
    QWidget* patch = QApplication::focusWidget();
    ASSERT_EQ(name_of(patch), "확인 후 설치 실행");
    ASSERT_GE(in_view(patch), 0) << "Tab brought it into view";
    const int value = content(window)->verticalScrollBar()->value();
    // A value above 0 proves that Tab scrolled the content. At 0 the later checks for an unchanged
    // place would say little.
    ASSERT_GT(value, 0);

    press_key(window, Qt::Key_Return);
    EXPECT_EQ(name_of(QApplication::focusWidget()), "설치 최종 확인 · 실행");
    EXPECT_EQ(content(window)->verticalScrollBar()->value(), value) << "arming moves nothing";

    // Taken after arming and before the run; the running button and the finished one are both held
    // to this place.
    const int top = in_view(patch);
    press_key(window, Qt::Key_Return);
    wait_for([this] { return ui().state.patch_running; }, "the patch runs");
    // wait_for ends by sending the posted events, so the notice can be looked up without another
    // wait.
    QLabel* notice = label("서명·다운로드·백업·설치를 진행 중입니다. 게임을 실행하거나 창을 종료하지 마세요.");
    ASSERT_TRUE(notice);
    // The running action's button, beside the spinner, holds the focus, unavailable.
    QWidget* running = QApplication::focusWidget();
    EXPECT_EQ(name_of(running), "확인 후 설치 실행 진행 중...") << "no other control has the focus, least of all 홈";
    // Qt moves the focus away from a focused widget that is disabled, so the button has to refuse
    // presses in a way that lets it keep the focus.
    EXPECT_FALSE(ui::qt::takes_presses(running));
    EXPECT_EQ(in_view(running), top) << "the place wins over the news";
    EXPECT_TRUE(told(notice)) << "the progress notice is told";
    // Pressed while the patch runs, this must have no effect; the idle label expected at the end
    // shows that it did not arm the action again.
    press_key(window, Qt::Key_Space);

    wait_for([this] { return !ui().state.patch_running && !ui().state.busy; }, "the patch ends");
    QLabel* result = label("✓ 패치 완료 — 2.18.10-p3 설치됨. 게임을 실행할 수 있습니다.");
    ASSERT_TRUE(result);
    // The installed version read after the patch renders once more; its turn ends with the button in place.
    wait_for([&] { return in_view(QApplication::focusWidget()) == top; }, "the button stands where it stood");
    EXPECT_TRUE(told(result)) << "the result is told";
    EXPECT_EQ(name_of(QApplication::focusWidget()), "확인 후 설치 실행") << "the focus is back on the button";
    EXPECT_EQ(ui().state.active_tab, 2);

    // Another screen starts at its top.
    click("설정");
    QCoreApplication::processEvents();
    // The last screen was scrolled down, so 0 shows that its position is not carried over. The
    // column is looked up anew, because content() returns the one now visible.
    EXPECT_EQ(content(window)->verticalScrollBar()->value(), 0);
}

// Three ways to submit the form at two widths make six rounds, each with a new client and backend
// but with the fixture's one state directory.
TEST_F(KeyboardDemo, EnterInTheSignInFormSignsInAndTheFocusStaysOnTheAccountScreen) {
    enum class Road { button, password_enter, checkbox_enter };
    const struct {
        const char* what;
        Road road;
    } roads[] = {
        {"the button clicked", Road::button},
        {"Enter in the password field", Road::password_enter},
        {"Enter on the stay-signed-in box", Road::checkbox_enter},
    };
    for (const bool narrow : {false, true}) {
        for (const auto& r : roads) {
            const std::string what = std::string(r.what) + (narrow ? ", narrow" : ", wide");
            start();
            if (narrow) page().window()->resize(480, 800);
            ui::spawn(ui().bootstrap());
            wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");
            ui().switch_to(3);
            QCoreApplication::sendPostedEvents();
            type_into("이메일 또는 사용자명", "demo@veltrano.test");
            type_into("비밀번호", "veltrano-demo-2026");
            QWidget* box = accessible(QAccessible::CheckBox, "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)");
            ASSERT_TRUE(box) << what;
            switch (r.road) {
            case Road::button:
                click("보안 로그인");
                break;
            case Road::password_enter:
                // type_into left the focus in the password field, so that is where Return goes.
                press_key(page().window(), Qt::Key_Return);
                break;
            case Road::checkbox_enter:
                ui::qt::focus_from_keyboard(box);
                press_key(page().window(), Qt::Key_Return);
                // Checked right after the key press, before the event loop is run for the sign-in
                // to finish.
                EXPECT_FALSE(ui().remember.checked()) << what << ": Enter signs in, it does not tick the box";
                break;
            }
            wait_for([this] { return ui().linked() && !ui().state.busy; }, "the device is signed in");
            EXPECT_EQ(ui().state.active_tab, 3) << what;
            // Signing in removes the form that held the focus. This button comes right after the
            // form in the Tab order of the signed-out screen, so the focus moves on to it instead
            // of jumping to the sidebar.
            EXPECT_EQ(name_of(QApplication::focusWidget()), "웹 계정 센터 열기")
                << what << ": the control that took the place of the sign-in form";
            // The stand-in keeps its state between the cases.
            ui::spawn(ui().sign_out());
            wait_for([this] { return !ui().linked() && !ui().state.busy; }, "the device is signed out");
            // Ends this round's client before start() builds the next; the environment variables
            // it clears are set again there.
            TearDown();
        }
    }
}

}  // namespace
}  // namespace veltrano
