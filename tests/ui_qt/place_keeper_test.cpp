// The user's place across renders: the focused control, the scroll position, a new screen, a new
// banner; and the keyboard's walk through the controls.

#include "page_fixture.hpp"

#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/scroll_column.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/navigation_bar.hpp"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// Readable names in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace veltrano::ui::qt::testing {
namespace {

// A window shaped as the client's: a side column of navigation boxes and a scrolled content column.
struct Shape {
    // Disables the first action and the confirm button. The last button stays enabled, so Tab has
    // somewhere to go during an action.
    bool busy = false;
    bool spinner = false;          // the first action shows as a spinner beside a disabled button
    bool banner = false;           // a result banner above the panels
    std::string banner_text = "✓ 완료";
    std::string screen = "설치";  // which screen the content shows
    int lines = 30;
    // Together with `lines` and `tail`, this decides whether the column scrolls at all and how
    // much there is to scroll above and below the buttons.
    int head = 0;                  // room above the panels
    int tail = 20;                 // and below them
    // Counts clicks on the first action, so a test can tell that a key did nothing while the
    // action was unavailable.
    int pressed = 0;

    static Node button(const std::string& label, bool disabled, std::function<void()> click = {}) {
        Node b;
        b.kind = Kind::button;
        b.value = label;
        b.disabled = disabled;
        b.on_click = std::move(click);
        return b;
    }

    // Builds a fresh tree from the fields. Tests change a field and render again, as a client does
    // when its state changes. The button names start with the screen's name, so "설치" is a
    // navigation item and "설치 실행" a button in the content.
    Node build() {
        std::vector<Node> side;
        for (const char* label : {"홈", "설치", "설정"}) {
            Node item = container(row({icon("DASHBOARD_OUTLINED", "#95ADC7", 20), text(label, 14, "#95ADC7", false)}, 13));
            item.padding = {14, 14, 14, 14};
            item.on_click = [] {};
            side.push_back(item);
        }
        std::vector<Node> blocks;
        if (banner) {
            Node line = row({icon("CHECK_CIRCLE", "#45E4AE", 22), text(banner_text, 13, "#F0F8FF", true)}, 11);
            // Wrapping lets a longer text take more lines, so the banner can change its height
            // between renders.
            line.wrap = true;
            Node box = container(line);
            box.border = Border{{1, 1, 1, 1}, "#2E7D5B"};
            box.background = "#12362A";
            box.announces = ui::News::result;
            blocks.push_back(box);
        }
        std::vector<Node> filler;
        for (int i = 0; i < lines; ++i) filler.push_back(text(screen + " 줄 " + std::to_string(i), 14, "#F0F8FF", false));
        blocks.push_back(column(filler, 8));
        // While the spinner shows, the button sits inside a row and has another name, so both its
        // place in the tree and its identity change. The enabled form captures `this`, so the
        // Shape has to outlive the rendered tree.
        Node first = spinner ? row({ui::spinner(22, 3, "#46DBFF"), button(screen + " 진행 중...", true)}, 12)
                             : button(screen + " 실행", busy, [this] { ++pressed; });
        blocks.push_back(column({text(screen, 18, "#F0F8FF", true), first, button(screen + " 확인", busy)}, 14));
        blocks.push_back(column({button(screen + " 끝", false)}, 14));
        // The title and the `head` spacer come before the blocks. A banner is the first block, so
        // it pushes down the panels and their buttons but not the title.
        Node content = column({text("제목", 29, "#F0F8FF", true), spacer(head), column(blocks, 16), spacer(tail)}, 20);
        content.scroll = true;
        content.expand = true;
        Node centre = container(content);
        centre.expand = true;
        Node body = row({column(side, 7), centre}, 0);
        body.expand = true;
        return column({body}, 0);
    }
};

class PlaceKeeperTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page.window()->resize(900, 600);
        settle();
    }

    void show() { render(shape.build()); }

    // Looks among the visible buttons first, then among the visible boxes that can be pressed, and
    // compares the whole name. Returns null when there is no match, so tests assert on it before
    // using it.
    QWidget* named(const QString& name) const {
        for (FilledButton* b : shown<FilledButton>()) {
            if (b->pressable_name() == name) return b;
        }
        for (BoxWidget* b : shown<BoxWidget>()) {
            if (b->pressable() && b->pressable_name() == name) return b;
        }
        return nullptr;
    }

    // Gives the focus a readable name for the checks. Both casts accept a null pointer, so with no
    // focus at all the code falls through to "(none)".
    QString focused_name() const {
        QWidget* f = QApplication::focusWidget();
        if (auto* p = dynamic_cast<Pressable*>(f)) return p->pressable_name();
        if (qobject_cast<ScrollColumn*>(f)) return "(content)";
        if (f == page.window()) return "(window)";
        return f ? f->metaObject()->className() : "(none)";
    }

    QScrollBar* bar() const { return shown<ScrollColumn>().at(0)->verticalScrollBar(); }

    // Where a widget shows in the scrolled column's view: its top, or -1 when it is out of view.
    int in_view(QWidget* widget) const {
        // The whole widget must lie inside the viewport. One cut off by a single pixel counts as
        // out of view and gives -1, so equal tops also mean that it is still fully visible.
        ScrollColumn* column = shown<ScrollColumn>().at(0);
        const QRect box(widget->mapTo(column->viewport(), QPoint(0, 0)), widget->size());
        return column->viewport()->rect().contains(box) ? box.top() : -1;
    }

    // Sends the key to whatever has the focus, as a real keyboard would, or to the window when
    // nothing has it. The events it causes are processed before returning.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.window();
        QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
        settle();
    }

    Shape shape;
};

TEST_F(PlaceKeeperTest, APressedControlKeepsFocusAndScrollAndHoldsTheFocusWhileItIsUnavailable) {
    struct Case {
        const char* what;
        void (*busy)(Shape&);
        const char* holder;  // what holds the focus while the action runs
    };
    // In the first case the button stays and is disabled, so it holds the focus itself. In the
    // second a disabled button with another name stands in its place and has to take the focus
    // over.
    const Case cases[] = {
        {"unavailable where it stands", [](Shape& s) { s.busy = true; }, "설치 실행"},
        {"replaced by a spinner beside an unavailable button", [](Shape& s) {
             s.busy = true;
             s.spinner = true;
         }, "설치 진행 중..."},
    };
    for (const Case& c : cases) {
        // Assigning in place resets `pressed` and the other fields while the address stays the
        // same, which the click handler's captured pointer depends on.
        shape = Shape{};
        show();
        QWidget* go = named("설치 실행");
        ASSERT_TRUE(go);
        focus_from_keyboard(go);
        const int value = bar()->value();
        const int top = in_view(go);
        // Thirty lines of text stand above the button, so focusing it must have scrolled the
        // column. At 0 the later checks on the scroll position would pass without proving
        // anything.
        ASSERT_GT(value, 0) << c.what;
        ASSERT_GE(top, 0) << c.what;

        // A render that changes nothing moves nothing.
        show();
        EXPECT_EQ(bar()->value(), value) << c.what;
        EXPECT_TRUE(go->hasFocus()) << c.what;

        c.busy(shape);
        show();
        EXPECT_EQ(focused_name(), c.holder) << c.what << ": no other control, least of all a navigation item, takes it";
        EXPECT_EQ(bar()->value(), value) << c.what;
        // Space would press an enabled button. The control that holds the focus is unavailable, so
        // the count has to stay at 0.
        key(Qt::Key_Space);
        EXPECT_EQ(shape.pressed, 0) << c.what;

        shape.busy = false;
        shape.spinner = false;
        show();
        EXPECT_EQ(focused_name(), "설치 실행") << c.what;
        EXPECT_EQ(bar()->value(), value) << c.what;
        // Looked up by name again rather than through `go`, since the spinner case had another
        // button there in between.
        EXPECT_EQ(in_view(named("설치 실행")), top) << c.what;
    }
}

TEST_F(PlaceKeeperTest, TabGoesOnFromAnUnavailableControlAndPassesTheOthersBy) {
    show();
    focus_from_keyboard(named("설치 실행"));
    shape.busy = true;
    show();
    ASSERT_EQ(focused_name(), "설치 실행");
    // The confirm button right after the focused one is disabled as well, so Tab has to pass over
    // it to reach the last button.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused_name(), "설치 끝") << "past the disabled ones";
    shape.busy = false;
    // Once the action is over, the first button could take the focus back. It must not, because
    // Tab has moved the focus since then.
    show();
    EXPECT_EQ(focused_name(), "설치 끝") << "the user moved on; the focus stays where the user put it";
}

TEST_F(PlaceKeeperTest, ANewScreenStartsAtItsTopWithTheFocusAtItsStart) {
    show();
    // The last button lies far down, so the column is scrolled and the focus is in the content
    // before the screen changes.
    focus_from_keyboard(named("설치 끝"));
    ASSERT_GT(bar()->value(), 0);

    shape.screen = "설정";
    // Called before the render. It marks the next tree as a new screen, whereas the same render
    // without it would try to keep the place.
    page.start_new_screen();
    show();
    EXPECT_EQ(bar()->value(), 0);
    // The focus rests on the scrolled column itself and not on a control, so the next Tab reaches
    // the first button of the new screen.
    EXPECT_EQ(focused_name(), "(content)");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused_name(), "설정 실행");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused_name(), "설정") << "the last navigation item comes before the content";

    // From the navigation, the focus stays there.
    focus_from_keyboard(named("홈"));
    // The trip to the last button brings the column down before the focus returns to the
    // navigation, so the scroll position has to be reset again.
    focus_from_keyboard(named("설정 끝"));
    focus_from_keyboard(named("홈"));
    shape.screen = "홈";
    page.start_new_screen();
    show();
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(focused_name(), "홈");
}

// Takes the button's top in the view once, then compares it after each change to the banner and
// the action. The four layouts differ in how much room there is to scroll for making up the
// banner's height.
TEST_F(PlaceKeeperTest, TheControlTheUserIsOnKeepsItsPlaceWhileBannersComeAndGoAboveIt) {
    struct Case {
        const char* what;
        int head, lines, tail;
        bool scrolled;  // the user scrolled the button near the top of the view, else the column is at its top
        bool click;     // the user is on it by a press of the mouse, else by the keyboard
    } const cases[] = {
        {"scrolled down to it", 400, 6, 600, true, false},
        {"at the top, clicked", 0, 2, 20, false, true},
        {"at the top of a column that scrolls", 0, 6, 900, false, true},
        {"everything fits", 0, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        shape = Shape{};
        shape.head = c.head;
        shape.lines = c.lines;
        shape.tail = c.tail;
        show();
        ScrollColumn* column = shown<ScrollColumn>().at(0);
        QWidget* go = named("설치 실행");
        ASSERT_TRUE(go) << c.what;
        // Puts the button 20 pixels below the top of the view: a button at 900 in the content
        // gives a scroll value of 880.
        if (c.scrolled) bar()->setValue(go->mapTo(column->content(), QPoint(0, 0)).y() - 20);
        if (c.click) {
            QTest::mousePress(go, Qt::LeftButton);
            QTest::mouseRelease(go, Qt::LeftButton);
        } else {
            focus_from_keyboard(go);
        }
        settle();
        // The reference for the checks below. It is a position in the view and not a scroll value,
        // because the scroll value has to change when the banner's height comes in above.
        const int top = in_view(go);
        ASSERT_GE(top, 0) << c.what;

        // A result comes above, then a longer one, then it goes, then the action runs (its button in a
        // spinner row) and ends with a result: the button stands where it stood throughout.
        shape.banner = true;
        show();
        EXPECT_EQ(in_view(go), top) << c.what << ": a banner came";
        // The label lies in the banner's row and the row in its box, so the box that announces is
        // two parents up.
        QWidget* banner = label("✓ 완료")->parentWidget()->parentWidget();
        EXPECT_EQ(page.place().told(), std::vector<QPointer<QWidget>>{banner}) << c.what << ": it is told, wherever it stands";
        // Long enough to wrap over several lines, so the banner grows while it stays in the same
        // place in the tree.
        shape.banner_text = std::string(40, 'x') + " 더 긴 결과 줄이 여러 줄로 감싸집니다 " + std::string(60, 'y');
        show();
        EXPECT_EQ(in_view(go), top) << c.what << ": it grew";
        shape.banner = false;
        show();
        EXPECT_EQ(in_view(go), top) << c.what << ": it went";
        shape.busy = true;
        shape.spinner = true;
        show();
        EXPECT_EQ(in_view(named("설치 진행 중...")), top) << c.what << ": the action runs";
        shape.busy = false;
        shape.spinner = false;
        shape.banner = true;
        show();
        // The spinner row has been replaced by the plain button again, so the pointer is fetched
        // anew.
        go = named("설치 실행");
        EXPECT_EQ(in_view(go), top) << c.what << ": it ended with a result";
        shape.banner = false;
        show();
        EXPECT_EQ(in_view(go), top) << c.what;

        // Room the column held to keep the place goes when the user scrolls, and the page does not jump.
        if (column->held_above() > 0 || column->held_below() > 0) {
            bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            settle();
            EXPECT_EQ(column->held_above(), 0) << c.what;
            EXPECT_EQ(column->held_below(), 0) << c.what;
        }
    }
}

TEST_F(PlaceKeeperTest, WithNoControlOfTheUsersTheNewsShowsAtTheTopAndTheViewHoldsBelowIt) {
    shape.head = 400;
    shape.lines = 6;
    shape.tail = 600;
    show();
    ScrollColumn* column = shown<ScrollColumn>().at(0);
    // With the focus on the window itself, no control marks the user's place, and the scroll
    // position alone decides what has to hold still.
    page.window()->setFocus();

    // At the top: the banner shows.
    shape.banner = true;
    show();
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_GE(in_view(label("✓ 완료")), 0);

    // Scrolled: the first control in view keeps its place; taken away and put back with the same words
    // within one turn of the event loop, nothing moves either.
    shape.banner = false;
    show();
    QWidget* go = named("설치 실행");
    bar()->setValue(go->mapTo(column->content(), QPoint(0, 0)).y() - 20);
    const int top = in_view(go);
    shape.banner = true;
    show();
    EXPECT_EQ(in_view(go), top);
    // The view held still below the banner, so the banner is outside it and in_view() gives -1.
    EXPECT_EQ(in_view(label("✓ 완료")), -1) << "it waits above";
    shape.banner = false;
    // Done without render(), which would process events between the two changes. Both trees are
    // applied first and settle() runs once after them, so the column meets the removal and the
    // return together.
    page.replace_content(shape.build());
    page.update();
    shape.banner = true;
    page.replace_content(shape.build());
    page.update();
    settle();
    EXPECT_EQ(in_view(go), top);
}

TEST_F(PlaceKeeperTest, ArrowsMoveWithinANavigationWithoutChoosing) {
    int chosen = 0;
    Node bar_node;
    bar_node.kind = Kind::navigation_bar;
    bar_node.destinations = {{"DASHBOARD_OUTLINED", "홈"}, {"DOWNLOAD_OUTLINED", "패치"}, {"SETTINGS_OUTLINED", "설정"}};
    // Counts the choices made in the bar. The side column's items have empty click handlers, so
    // their part of the test is about the focus alone.
    bar_node.on_navigate = [&](int) { ++chosen; };
    Node tree = shape.build();
    tree.children.push_back(bar_node);
    render(tree);

    focus_from_keyboard(named("홈"));
    key(Qt::Key_Down);
    EXPECT_EQ(focused_name(), "설치");
    // Two presses from the second item: the first reaches the last one and the second must stay
    // there, without wrapping round to the top. The following Up would land elsewhere if it had
    // wrapped.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(focused_name(), "설정") << "the last stays the last";
    key(Qt::Key_Up);
    EXPECT_EQ(focused_name(), "설치");

    // The bar's items are compared by pointer, since they carry labels that also appear in the
    // side column.
    const auto items = shown<NavigationBar>().at(0)->items();
    focus_from_keyboard(items[0]);
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), items[1]);
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), items[0]);
    EXPECT_EQ(chosen, 0);
}

TEST_F(PlaceKeeperTest, EscapeGoesToThePageUnlessAControlTakesIt) {
    int escapes = 0;
    page.set_on_escape([&] { ++escapes; });
    Node dropdown;
    dropdown.kind = Kind::dropdown;
    dropdown.label = "설치 경로";
    dropdown.options = {{"a", "C:/A"}, {"b", "D:/B"}};
    Node tree = shape.build();
    tree.children.push_back(dropdown);
    render(tree);

    // A plain button has no use for Escape, so the key travels on to the page's handler and the
    // count becomes 1.
    focus_from_keyboard(named("설치 실행"));
    key(Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);

    QComboBox* combo = shown<Dropdown>().at(0)->combo();
    combo->setFocus();
    combo->showPopup();
    settle();
    ASSERT_TRUE(combo->view()->isVisible());
    // Sent to the open list directly and not through key(), which aims at the focused widget. The
    // list uses the key to close itself, so the count stays at 1.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(escapes, 1) << "the list closes; nothing else";
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
