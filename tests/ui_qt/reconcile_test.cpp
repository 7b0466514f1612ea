/*
 * Renders node trees into one page again and again and checks that the widgets already shown are
 * updated in place where they can be. The tests compare widget pointers, focus and the page's
 * created and removed counts before and after a render. The field and checkbox models live outside
 * the trees, so each rebuilt node points at the same state as the one before it. One test calls
 * match_children directly on node lists, which pins down the pairing that the widget tests then
 * show at work.
 */
#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/pictures.hpp"
#include "ui/qt/place/place_keeper.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"
#include "ui/qt/widgets/checkbox_view.hpp"
#include "ui/qt/widgets/text_field_view.hpp"
#include "ui/qt/host/reconciler.hpp"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace veltrano::ui::qt::testing {
namespace {

// What a small client screen is made of, rebuilt from its state on every render as the views do.
struct Screen {
    std::string heading = "계정";
    bool busy = false;
    // Enough lines to make the column overflow its viewport: the scroll test asserts a range above
    // 200 before it scrolls.
    int lines = 40;
    bool note_first = false;
    // The nodes hold plain pointers to these models, and the click handlers hold this, so a Screen
    // has to outlive the trees it builds.
    TextField identity;
    TextField password{true};
    Checkbox remember;
    int clicks = 0;

    // Makes a whole new tree on each call. With no field changed in between, two trees have the
    // same shape and values and point at the same models; only the click lambdas are new objects.
    Node build() {
        std::vector<Node> body;
        // At index 0 it shifts every later child by one, which is what the scroll and focus test
        // relies on.
        if (note_first) body.push_back(text("알림", 12, "#95ADC7", false));
        body.push_back(text(heading, 20, "#F0F8FF", true));
        Node field;
        field.kind = Kind::slot;
        field.text_field = &identity;
        field.slot_style = {"아이디", "이메일", 10, "#243953", "#46DBFF", "#12233B", 14, ""};
        body.push_back(field);
        // Starts as a copy to share the rest of the slot style. The slot kind, the model and the
        // label must be replaced, or this node would show the identity field a second time.
        Node secret = field;
        secret.slot_kind = SlotKind::password_field;
        secret.text_field = &password;
        secret.slot_style.label = "비밀번호";
        body.push_back(secret);
        Node check;
        check.kind = Kind::slot;
        check.slot_kind = SlotKind::checkbox;
        check.checkbox = &remember;
        check.slot_style.label = "기억하기";
        body.push_back(check);
        Node go;
        go.kind = Kind::button;
        go.value = busy ? "로그인 중..." : "로그인";
        go.icon = "LOGIN";
        go.background = "#1D75E7";
        go.color = "#F0F8FF";
        go.disabled = busy;
        go.on_click = [this] { ++clicks; };
        body.push_back(go);

        std::vector<Node> tiles;
        for (int i = 0; i < 4; ++i) {
            Node tile = container(column({text("라벨", 11, "#95ADC7", false), text(std::to_string(i), 15, "#F0F8FF", true)}, 5));
            tile.background = "#12233B";
            tile.radius = 12;
            tile.padding = {15, 13, 15, 13};
            tile.columns = {{Breakpoint::xs, 12}, {Breakpoint::sm, 6}};
            tiles.push_back(tile);
        }
        body.push_back(responsive_row(tiles, 12, 12));
        for (int i = 0; i < lines; ++i) body.push_back(text("줄 " + std::to_string(i), 14, "#F0F8FF", false));

        // The body is moved from here, so children have to be added above this line.
        Node scroller = column(std::move(body), 14);
        scroller.scroll = true;
        scroller.expand = true;
        Node panel = container(std::move(scroller));
        panel.background = "#101C30";
        panel.border = Border{{1, 1, 1, 1}, "#243953"};
        panel.radius = 18;
        panel.padding = {24, 24, 24, 24};
        panel.expand = true;

        Node nav_item = container(row({icon("DASHBOARD_OUTLINED", "#46DBFF", 20), text("대시보드", 14, "#F0F8FF", true)}, 10));
        nav_item.on_click = [this] { ++clicks; };
        Node sidebar = column({nav_item, expanding_spacer(), spinner(22, 3, "#46DBFF")}, 8);
        sidebar.width = 240;
        return row({sidebar, panel}, 0);
    }
};

class ReconcileTest : public PageTest {
protected:
    // Finds the shown editor by its accessible name, which has to equal the label build() gives
    // the slot. Only the address of screen.identity selects the first name; a different model is
    // looked up as the password. Null means that the field is not on the page at the moment.
    QLineEdit* edit_of(TextField& model) const {
        for (auto* view : shown<TextFieldView>()) {
            if (view->edit()->accessibleName() == (&model == &screen.identity ? "아이디" : "비밀번호")) return view->edit();
        }
        return nullptr;
    }

    Screen screen;
};

TEST_F(ReconcileTest, UnchangedRenderCreatesDestroysAndLaysOutNothing) {
    render(screen.build());
    const Census before = page.census();
    const std::set<QWidget*> widgets = all_widgets();
    // Guards the comparisons below: had the first render built next to nothing, equal counts would
    // prove little.
    ASSERT_GT(before.created, 60);

    // Count the layout passes the second render causes anywhere in the window.
    struct LayoutRequests : QObject {
        // An event filter on the application sees the events of all widgets, not only the page's
        // own. It returns false so that they are still delivered, and it is installed just for the
        // second render.
        int seen = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest) ++seen;
            return false;
        }
    } requests;
    qApp->installEventFilter(&requests);
    render(screen.build());
    qApp->removeEventFilter(&requests);

    EXPECT_EQ(page.census().created, before.created);
    EXPECT_EQ(page.census().removed, before.removed);
    // Equal counts alone would not show that the very same widgets are still there, so the sets of
    // pointers are compared too.
    EXPECT_EQ(all_widgets(), widgets);
    EXPECT_EQ(requests.seen, 0);
}

TEST_F(ReconcileTest, ChangesReachTheWidgetsAlreadyShown) {
    render(screen.build());
    QLabel* heading = label("계정");
    auto buttons = shown<FilledButton>();
    ASSERT_TRUE(heading);
    ASSERT_EQ(buttons.size(), 1u);
    const int created = page.census().created;

    screen.heading = "내 계정";
    screen.busy = true;
    render(screen.build());

    // The label is looked up by its new text but must be the pointer found under the old one: the
    // text changed, not the widget.
    EXPECT_EQ(label("내 계정"), heading);
    EXPECT_EQ(shown<FilledButton>(), buttons);
    EXPECT_EQ(buttons[0]->pressable_name(), "로그인 중...");
    EXPECT_FALSE(takes_presses(buttons[0]));
    EXPECT_EQ(page.census().created, created);
}

TEST_F(ReconcileTest, ChildrenAreMatchedByIndexAndOtherKindsReplaced) {
    int pressed = 0;
    render(column({text("하나", 14, "", false), text("둘", 14, "", false), text("셋", 14, "", false)}));
    QLabel* first = label("하나");
    const Census before = page.census();

    Node button;
    button.kind = Kind::button;
    button.value = "둘";
    button.on_click = [&] { ++pressed; };
    // The text at index 0 stays. At index 1 a button stands where a text was, and index 2 is empty
    // now, so two labels go and one button comes.
    render(column({text("하나", 14, "", false), button}));

    EXPECT_EQ(label("하나"), first);
    EXPECT_EQ(label("둘"), nullptr);
    EXPECT_EQ(label("셋"), nullptr);
    ASSERT_EQ(shown<FilledButton>().size(), 1u);
    EXPECT_EQ(page.census().created, before.created + 1);
    EXPECT_EQ(page.census().removed, before.removed + 2);

    // The first two children pair up with themselves, so only the new text is created: one more
    // than after the previous render, two more than at the start.
    render(column({text("하나", 14, "", false), button, text("넷", 14, "", false)}));
    EXPECT_EQ(page.census().created, before.created + 2);
    ASSERT_TRUE(label("넷"));
    // Tree order is screen order.
    EXPECT_LT(shown<FilledButton>()[0]->y(), label("넷")->y());
}

TEST_F(ReconcileTest, FocusTypedTextAndScrollPositionSurviveRenders) {
    render(screen.build());
    QLineEdit* edit = edit_of(screen.identity);
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClicks(edit, "demo@veltrano.test");
    EXPECT_EQ(screen.identity.text(), "demo@veltrano.test");

    auto* scroller = shown<QScrollArea>().at(0);
    ASSERT_GT(scroller->verticalScrollBar()->maximum(), 200);
    scroller->verticalScrollBar()->setValue(200);
    // Measured against the viewport, not the column, so it moves whenever the content above grows
    // and the scroll bar does not make up for it.
    const QPoint stood = edit->mapTo(scroller->viewport(), QPoint(0, 0));

    // A text now comes first, so every control after it moves down one place in its column.
    screen.note_first = true;
    screen.heading = "다른 제목";
    render(screen.build());

    EXPECT_EQ(edit_of(screen.identity), edit);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "demo@veltrano.test");
    EXPECT_EQ(shown<QScrollArea>().at(0), scroller);
    // The scroll value itself may change, and has to when a line is added above. What must hold is
    // the place of the field before the user's eyes.
    EXPECT_EQ(edit->mapTo(scroller->viewport(), QPoint(0, 0)), stood) << "the column scrolled by what came above";
}

TEST_F(ReconcileTest, PersistentControlsKeepOneWidgetAndTakeTheirModelsState) {
    // Puts the same model at index 1 of a column or alone in a row, so the parent's kind and the
    // child's index both change between the two. Only the model's address ties the two slots
    // together.
    const auto with = [&](bool inside_row) {
        Node slot;
        slot.kind = Kind::slot;
        slot.slot_kind = SlotKind::password_field;
        slot.text_field = &screen.password;
        slot.slot_style.label = "비밀번호";
        return inside_row ? row({slot}) : column({text("위", 14, "", false), slot});
    };
    render(with(false));
    QLineEdit* edit = edit_of(screen.password);
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, "secret");
    ASSERT_EQ(screen.password.text(), "secret");

    // Moved under another parent, gone, and back: always the same widget, keeping its focus.
    edit->setFocus();
    render(with(true));
    EXPECT_EQ(edit_of(screen.password), edit);
    EXPECT_TRUE(edit->hasFocus());
    // The empty column takes the field off the page, but its widget must live on: the pointer is
    // compared and read again after the next render.
    render(column({}));
    EXPECT_EQ(edit_of(screen.password), nullptr);
    render(with(false));
    EXPECT_EQ(edit_of(screen.password), edit);
    EXPECT_EQ(edit->text(), "secret");

    // The controller empties and disables the field through the model.
    screen.password.set_text("");
    screen.password.set_enabled(false);
    // The tree is the same as in the last render, so the emptied and disabled state can come only
    // from the model.
    render(with(false));
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->isEnabled());
}

// The shapes the screens are made of, as match_children sees them.
Node panel_box(std::vector<Node> content) {
    Node box = container(column(std::move(content), 14));
    box.background = "#101C30";
    box.border = Border{{1, 1, 1, 1}, "#243953"};
    box.radius = 18;
    return box;
}

Node banner_box(const std::string& line) {
    Node content = row({icon("CHECK_CIRCLE", "#45E4AE", 22), text(line, 13, "#F0F8FF", true)}, 11);
    content.wrap = true;
    // The outermost node is a container, as in panel_box, but it holds a row where a panel holds a
    // column. Pairing on the outer kind alone would turn a panel into the banner.
    Node box = container(std::move(content));
    box.background = "#12362A";
    box.border = Border{{1, 1, 1, 1}, "#2E7D5B"};
    box.radius = 12;
    return box;
}

Node labelled(const std::string& label) {
    Node button;
    button.kind = Kind::button;
    button.value = label;
    return button;
}

TEST(MatchChildren, KeepsWhatStaysWhenSomethingComesOrGoesBeforeIt) {
    const Node title = text("제목", 18, "#F0F8FF", true);
    const Node note = text("설명", 12, "#95ADC7", false);
    const Node done = text("✓ 완료", 13, "#45E4AE", true);
    const Node tiles = responsive_row({}, 10, 10);
    // The button sits one level deeper here, so in its parent's list a row takes the place of a
    // button. The two do not pair, while the notes on both sides still do.
    Node busy = row({spinner(22, 3, "#46DBFF"), labelled("설치 진행 중...")}, 12);
    const Node headline = column({title}, 7);
    const Node screen = column({panel_box({title})}, 16);
    struct Case {
        const char* what;
        std::vector<Node> before, now;
        // Each pair is an index in before and the index in now that takes over its widget. An old
        // index in no pair is removed, a new one in no pair is created. With the banner above
        // three panels, {0, 1} to {2, 3} leave new index 0 to be built.
        std::vector<std::pair<int, int>> pairs;
    };
    const Case cases[] = {
        {"same kinds in place", {title, labelled("a")}, {title, labelled("b")}, {{0, 0}, {1, 1}}},
        {"a banner above three panels",
         {panel_box({title}), panel_box({note}), panel_box({title})},
         {banner_box("✓ 패치 완료"), panel_box({title}), panel_box({note}), panel_box({title})},
         {{0, 1}, {1, 2}, {2, 3}}},
        {"the banner goes", {banner_box("✓"), panel_box({title}), panel_box({title})}, {panel_box({title}), panel_box({title})}, {{1, 0}, {2, 1}}},
        {"a notice between the headline and the screen",
         {headline, spacer(4), screen, spacer(20)},
         {headline, spacer(4), banner_box("확인 중"), screen, spacer(20)},
         {{0, 0}, {1, 1}, {2, 3}, {3, 4}}},
        {"a button turns into a spinner row", {title, note, labelled("설치"), note}, {title, note, busy, note},
         {{0, 0}, {1, 1}, {3, 3}}},
        {"and back", {title, note, busy, note}, {title, note, labelled("설치"), note}, {{0, 0}, {1, 1}, {3, 3}}},
        {"a line above the button", {title, note, tiles, labelled("확인")}, {title, note, tiles, done, labelled("확인")},
         {{0, 0}, {1, 1}, {2, 2}, {3, 4}}},
        {"other kinds replace the rest", {title, note, note}, {title, labelled("둘")}, {{0, 0}}},
    };
    // Whole vectors are compared, so the order counts as well: the pairs come in ascending order.
    for (const Case& c : cases) EXPECT_EQ(match_children(c.before, c.now), c.pairs) << c.what;
}

TEST_F(ReconcileTest, ABannerAboveThePanelsLeavesTheirWidgetsAndFocus) {
    const auto tree = [&](bool with_banner) {
        std::vector<Node> blocks;
        if (with_banner) blocks.push_back(banner_box("✓ 패치 완료"));
        for (const char* label : {"하나", "둘", "셋"}) {
            // The label goes into the button's name too, so that a button can be told from those
            // of the other panels after a render.
            blocks.push_back(panel_box({text(label, 18, "#F0F8FF", true), labelled(std::string(label) + " 실행")}));
        }
        return column(std::move(blocks), 16);
    };
    render(tree(false));
    const auto buttons = shown<FilledButton>();
    FilledButton* third = nullptr;
    // Runs through all buttons and keeps the match. The last panel is chosen because it moves from
    // index 2 to 3.
    for (FilledButton* b : buttons) third = b->pressable_name() == "셋 실행" ? b : third;
    ASSERT_TRUE(third);
    third->setFocus();
    const std::set<QWidget*> widgets = all_widgets();
    const Census before = page.census();

    render(tree(true));
    // Pairing by index would give the widgets at index 2 the content of the second panel, and this
    // button would then be called "둘 실행".
    EXPECT_EQ(third->pressable_name(), "셋 실행");
    EXPECT_TRUE(third->hasFocus());
    EXPECT_EQ(page.census().removed, before.removed);
    EXPECT_EQ(page.census().created, before.created + 4) << "the banner's box, row, icon and text";
    std::set<QWidget*> now = all_widgets();
    // The old widgets only have to be among the new ones, since the banner adds some of its own.
    for (QWidget* w : widgets) EXPECT_TRUE(now.count(w));

    render(tree(false));
    EXPECT_TRUE(third->hasFocus());
    EXPECT_EQ(page.census().created, before.created + 4);
}

TEST_F(ReconcileTest, TheFocusGoesWithARunningActionsButtonIntoTheSpinnerRowAndBack) {
    const auto tree = [&](bool running) {
        Node button = labelled(running ? "설치 진행 중..." : "설치");
        button.disabled = running;
        button.on_click = [] {};
        // The button is part of the tree in both states. While the action runs it is only wrapped
        // in a row, so its parent and its depth change but its place in the column does not.
        Node action = button;
        if (running) action = row({spinner(22, 3, "#46DBFF"), button}, 12);
        return column({text("패치", 18, "#F0F8FF", true), action, labelled("되돌리기")}, 16);
    };
    // Looks the button up by the name it has now. No pointer is kept from one render to the next,
    // so the test asks where the focus is and not whether the widget is the same.
    const auto named = [&](const QString& name) -> FilledButton* {
        for (FilledButton* b : shown<FilledButton>()) {
            if (b->pressable_name() == name) return b;
        }
        return nullptr;
    };
    page.window()->show();
    render(tree(false));
    // The second button is the one below the action, where the focus could wrongly land when the
    // action's button changes its parent.
    ASSERT_EQ(shown<FilledButton>().size(), 2u);
    focus_from_keyboard(named("설치"));
    ASSERT_TRUE(named("설치")->hasFocus());

    render(tree(true));
    FilledButton* running = named("설치 진행 중...");
    ASSERT_TRUE(running);
    EXPECT_FALSE(running->available());
    EXPECT_EQ(running->parentWidget(), shown<Spinner>().at(0)->parentWidget()) << "beside the spinner";
    EXPECT_TRUE(running->hasFocus()) << "unavailable, it holds the focus the user left on the action";

    render(tree(false));
    ASSERT_TRUE(named("설치"));
    EXPECT_TRUE(named("설치")->hasFocus()) << "back where the press was";
    EXPECT_TRUE(shown<Spinner>().empty());
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
