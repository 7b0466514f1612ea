// The window holds still under the user: two clicks at one place pass a two-step confirmation, a
// press leaves its control where it was while notices and answers come and go above it.

#include "tests/e2e/client_window.hpp"

#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// The double-click interval in ms that SetUp puts in place of the system's. The second click's
// time is derived from it.
constexpr int kInterval = 400;

void let_turns_end() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Where `widget` stands in its window.
QPoint place_of(QWidget* widget) { return widget->mapTo(widget->window(), QPoint(0, 0)); }

// A click of the left button at `at` in the window (its coordinates), on whatever stands there now,
// at event time `time` (ms).
void click_in_window(QWidget* window, QPoint at, ulong time) {
    // The target is looked up once, so the release goes to the widget that took the press even if
    // the press rearranged the page. A failed assertion ends just this helper, and the calling
    // test goes on.
    QWidget* target = window->childAt(at);
    ASSERT_TRUE(target) << "nothing at " << at.x() << "," << at.y();
    const QPointF local = target->mapFrom(window, QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons held after the event: the left one for a press, none for its
        // release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(type == QEvent::MouseButtonPress ? time : time + 40);
        QApplication::sendEvent(target, &event);
    }
}

// Scrolls the content as a user stops scrolling once `widget` shows whole, `margin` above the view's
// bottom.
void scroll_to_bottom_of_view(QWidget* window, QWidget* widget, int margin) {
    ui::qt::ScrollColumn* column = content(window);
    const int bottom = widget->mapTo(column->content(), QPoint(0, widget->height())).y();
    // With the widget's bottom at 1000 in the content, a margin of 8 and a view 600 high, the
    // value is 408 and the bottom shows at 592. The scroll bar keeps the value within its range,
    // so a page that fits does not move.
    column->verticalScrollBar()->setValue(bottom + margin - column->viewport()->height());
    let_turns_end();
}

bool wholly_in_view(QWidget* window, QWidget* widget) {
    ui::qt::ScrollColumn* column = content(window);
    const QRect box(widget->mapTo(column->viewport(), QPoint(0, 0)), widget->size());
    return column->viewport()->rect().contains(box);
}

class Place : public ClientWindow {
protected:
    void SetUp() override {
        // The hint belongs to the whole application, so the system's value is kept for TearDown to
        // put back.
        system_interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(kInterval);
    }
    void TearDown() override {
        ClientWindow::TearDown();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(system_interval_);
    }

private:
    int system_interval_ = 400;
};

TEST_F(Place, TwoClicksAtOnePlaceConfirmEachActionWithAResultAboveOrAtTheTop) {
    for (const QSize size : {QSize(1280, 800), QSize(420, 760), QSize(1280, 480)}) {
        for (const bool result_above : {true, false}) {
            for (const TwoStepAction& c : kTwoStepActions) {
                const std::string what = std::string(c.op) + " in " + std::to_string(size.width()) + "x" +
                                         std::to_string(size.height()) + (result_above ? ", a result above" : "");
                open(size, true);
                // Release answers are put straight into the state, so no query runs for them and
                // the recorded operations can be compared with the one confirmed action.
                ui_->state.previous = read_release(Json::parse(R"({"available": true, "version": "2.18.10-p2"})"));
                ui_->state.client_latest =
                    read_client_release(Json::parse(R"({"available": true, "version": "0.1.9", "current": "0.1.8"})"));
                if (result_above) {
                    ui_->state.last_patch_result = "✓ 패치 완료 — 2.18.10-p3 설치됨. 게임을 실행할 수 있습니다.";
                    ui_->state.last_patch_ok = true;
                    ui_->state.last_client_result = "✓ 클라이언트 업데이트 확인 완료";
                    ui_->state.last_client_ok = true;
                }
                ui_->switch_to(c.screen);
                let_turns_end();
                QAbstractButton* button = shown<QAbstractButton>(window(), c.idle);
                ASSERT_TRUE(button) << what;
                content(window())->ensureWidgetVisible(button);
                let_turns_end();
                // Held before the first click, so a started action cannot finish and redraw the
                // page before the checks.
                bridge_->hold(c.op);

                // Computed once, before the first click: both clicks use this point, so the second
                // meets whatever stands there after the redraw.
                const QPoint at = place_of(button) + QPoint(button->width() / 2, button->height() / 2);
                click_in_window(window(), at, 100000);
                let_turns_end();
                ASSERT_EQ(name_of(window()->childAt(at)), c.armed) << what << ": the armed button is under the pointer";
                // The times are stamped, not waited for: 100500 is 500 ms after the first press,
                // past the 400 of kInterval.
                click_in_window(window(), at, 100000 + kInterval + 100);
                let_turns_end();
                EXPECT_EQ(bridge_->ops(), std::vector<std::string>{c.op}) << what << ": the second click confirmed";
                bridge_->release();
                let_turns_end();
                // Called by hand so that the next case opens a fresh window. The framework calls
                // it once more after the test, so it must bear being repeated.
                TearDown();
            }
        }
    }
}

TEST_F(Place, AQueryOrTheSwitchLeavesTheControlWhereItWasWhileTheNoticeAndTheAnswerComeAndGo) {
    struct Case {
        const char* what;
        int screen;
        QString control;
        QString below;  // a control below it that must stay on screen
        const char* op;
        const char* answer;
    } const cases[] = {
        {"이전 패치 확인", 2, "이전 패치 확인", "되돌리기", "previous", R"({"available": true, "version": "2.18.10-p2"})"},
        {"최신 패치 확인", 2, "최신 패치 확인", "", "latest", R"({"available": true, "version": "2.18.10-p4"})"},
        {"the switch", 4, "게임 종료 후 자동 업데이트 사용", "", "set-auto", R"({"auto_update": true})"},
    };
    for (const QSize size : {QSize(1280, 800), QSize(420, 760)}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " in " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            open(size, true);
            ui_->switch_to(c.screen);
            let_turns_end();
            QAbstractButton* control = shown<QAbstractButton>(window(), c.control);
            ASSERT_TRUE(control) << what;
            QWidget* last = c.below.isEmpty() ? static_cast<QWidget*>(control) : shown<QAbstractButton>(window(), c.below);
            ASSERT_TRUE(last) << what;
            // Scrolled down as a user stops: the last control just shows at the bottom of the view.
            scroll_to_bottom_of_view(window(), last, 8);
            const QPoint was = place_of(control);
            // The hold keeps the request open, so the place can be checked while it runs and again
            // once release lets the prepared answer through.
            bridge_->hold(c.op);
            bridge_->answer(c.op, Json::parse(c.answer));

            click_in_window(window(), was + QPoint(control->width() / 2, control->height() / 2), 100000);
            let_turns_end();
            EXPECT_EQ(place_of(control), was) << what << ": the request runs";
            bridge_->release();
            let_turns_end();
            EXPECT_EQ(bridge_->ops(), std::vector<std::string>{c.op}) << what;
            EXPECT_FALSE(ui_->state.notice.empty()) << what << ": the answer shows as a notice above";
            // These are window coordinates, so whatever room the notice takes above has to be made
            // up for if the control is to stay put.
            EXPECT_EQ(place_of(control), was) << what << ": the answer came";
            // Just the query for the previous patch names a control below; its answer says a
            // version is available, and that must enable the button without moving it out of view.
            if (last != control) {
                EXPECT_TRUE(wholly_in_view(window(), last)) << what << ": " << c.below.toStdString() << " is on screen";
                EXPECT_TRUE(ui::qt::takes_presses(last)) << what << ": the answer enabled it";
            }
            TearDown();
        }
    }
}

}  // namespace
}  // namespace veltrano
