// The client's window under the wheel and the mouse: a wheel turned over a control that holds a choice,
// focused or not, scrolls the page and leaves the choice alone, and a double click (or a key pressed
// twice quickly, or held) arms a two-step action but never confirms it.

#include "tests/e2e/client_window.hpp"

#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Wheel events from the system are spontaneous: only those go on to the parent when a widget leaves
// them. The sending of one is private to Qt; an explicit instantiation may name a private member.
bool send_spontaneous(QObject* receiver, QEvent* event);
template <bool (*Send)(QObject*, QEvent*)>
struct SpontaneousSender {
    friend bool send_spontaneous(QObject* receiver, QEvent* event) { return Send(receiver, event); }
};
template struct SpontaneousSender<&QCoreApplication::sendSpontaneousEvent>;

// One notch of the wheel, down, over the middle of `widget`, delivered to its window as the system
// delivers it: the window finds the widget under the pointer.
void turn_wheel(QWidget* widget) {
    QWidget* window = widget->window();
    const QPointF at = widget->mapTo(window, QRectF(widget->rect()).center());
    QWheelEvent turn(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    send_spontaneous(window->windowHandle(), &turn);
}

// A mouse event of the left button at event time `at` (ms), as the system stamps it.
void mouse(QWidget* widget, QEvent::Type type, ulong at) {
    const QPointF middle = QRectF(widget->rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, middle, widget->mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(at);
    QApplication::sendEvent(widget, &event);
}

void click_at(QWidget* widget, ulong at) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at + 40);
}

// A double click as the system delivers it: press, release, then the second press also as a double click.
void double_click_at(QWidget* widget, ulong at, ulong gap) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at + 40);
    mouse(widget, QEvent::MouseButtonPress, at + gap);
    mouse(widget, QEvent::MouseButtonDblClick, at + gap);
    mouse(widget, QEvent::MouseButtonRelease, at + gap + 40);
}

void key_at(QWidget* widget, Qt::Key key, ulong at, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    press.setTimestamp(at);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
    release.setTimestamp(at + 30);
    QApplication::sendEvent(widget, &release);
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST_F(ClientWindow, AWheelOverAChoiceScrollsThePageAndLeavesTheChoiceFocusedOrNot) {
    struct Case {
        const char* what;
        int screen;
        QString control;  // its accessible name
        bool dropdown;
    } const cases[] = {
        {"the installation dropdown", 1, "확인된 게임 설치 경로", true},
        {"the automatic-update switch", 4, "게임 종료 후 자동 업데이트 사용", false},
        {"the stay-signed-in checkbox", 3, "이 PC에서 로그인 유지", false},
    };
    for (const auto [narrow, focused] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (narrow ? ", narrow" : ", wide") + (focused ? ", focused" : "");
            open(narrow ? QSize(420, 520) : QSize(1280, 440), false);
            ui_->switch_to(c.screen);
            settle();
            auto* combo = shown<QComboBox>(window(), c.control);
            QWidget* control = c.dropdown ? static_cast<QWidget*>(combo) : shown<QAbstractButton>(window(), c.control);
            ASSERT_TRUE(control) << what;
            if (focused) {
                control->setFocus(Qt::MouseFocusReason);  // it was just chosen from
            } else {
                window()->setFocus();
            }
            QScrollBar* bar = content(window())->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0) << what << ": the page can scroll";

            for (int turn = 0; turn < 3; ++turn) {
                ASSERT_TRUE(control->isVisible()) << what;
                content(window())->ensureWidgetVisible(control);
                const int before = bar->value();
                turn_wheel(control);
                settle();
                EXPECT_TRUE(bar->value() > before || bar->value() == bar->maximum()) << what << ": the page scrolls";
            }
            EXPECT_GT(bar->value(), 0) << what;
            EXPECT_EQ(ui_->state.selected_game, "C:/Games/Tacticool") << what;
            if (combo) EXPECT_EQ(combo->currentIndex(), 0) << what;
            EXPECT_FALSE(ui_->remember.checked()) << what;
            EXPECT_EQ(bridge_->ops(), std::vector<std::string>{}) << what << ": nothing went to the backend";
            TearDown();
        }
    }
}

TEST_F(ClientWindow, ADoubleClickOrAKeyPressedTwiceQuicklyOrHeldArmsButNeverConfirms) {
    constexpr int kInterval = 400;
    const int system = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kInterval);
    for (const TwoStepAction& c : kTwoStepActions) {
        open({1280, 800}, true);
        ui_->state.previous = read_release(Json::parse(R"({"available": true, "version": "2.18.10-p2"})"));
        ui_->state.client_latest = read_client_release(Json::parse(R"({"available": true, "version": "0.1.9", "current": "0.1.8"})"));
        ui_->switch_to(c.screen);
        settle();
        // Gone when the action starts: its place shows the spinner beside another button.
        QPointer<QAbstractButton> button = shown<QAbstractButton>(window(), c.idle);
        ASSERT_TRUE(button) << c.op;
        bridge_->hold(c.op);  // the action stays running once it starts

        // The double click's second press lands on the armed button before the window shows it.
        const ulong t = 100000;
        double_click_at(button, t, 120);
        settle();
        ASSERT_TRUE(button) << c.op << ": the double click started the action";
        EXPECT_EQ(name_of(button), c.armed) << c.op << ": the first press armed it, in the same place";
        EXPECT_EQ(bridge_->ops(), std::vector<std::string>{}) << c.op << ": the double click confirmed nothing";

        key_at(button, Qt::Key_Return, t + 300);  // Enter right after, within the interval
        key_at(button, Qt::Key_Return, t + 600, true);  // a held key's repeat, after it
        key_at(button, Qt::Key_Space, t + 700, true);
        settle();
        ASSERT_TRUE(button) << c.op << ": a quick or a held key started the action";
        EXPECT_EQ(name_of(button), c.armed) << c.op;
        EXPECT_EQ(bridge_->ops(), std::vector<std::string>{}) << c.op << ": neither a quick nor a held key confirmed";

        click_at(button, t + kInterval);  // a new gesture
        settle();
        EXPECT_EQ(bridge_->ops(), std::vector<std::string>{c.op}) << c.op << ": a press after the interval confirms";
        bridge_->release();
        settle();
        TearDown();
    }

    // From the keyboard alone: Enter twice quickly arms; a later Enter confirms.
    open({1280, 800}, true);
    ui_->switch_to(2);
    settle();
    QAbstractButton* patch = shown<QAbstractButton>(window(), "확인 후 설치 실행");
    ASSERT_TRUE(patch);
    patch->setFocus(Qt::TabFocusReason);
    bridge_->hold("patch");
    key_at(patch, Qt::Key_Return, 5000);
    key_at(patch, Qt::Key_Return, 5000 + 150);
    settle();
    EXPECT_TRUE(ui_->state.patch_armed);
    EXPECT_EQ(bridge_->ops(), std::vector<std::string>{});
    key_at(patch, Qt::Key_Return, 5000 + kInterval + 1);
    settle();
    EXPECT_EQ(bridge_->ops(), std::vector<std::string>{"patch"});
    bridge_->release();
    settle();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(system);
}

}  // namespace
}  // namespace veltrano
