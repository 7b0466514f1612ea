#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/controls.hpp"
#include "ui/qt/input_fields.hpp"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace veltrano::ui::qt::testing {
namespace {

// What a small client screen is made of, rebuilt from its state on every render as the views do.
struct Screen {
    std::string heading = "계정";
    bool busy = false;
    int lines = 40;
    bool note_first = false;
    TextField identity;
    TextField password{true};
    Checkbox remember;
    int clicks = 0;

    Node build() {
        std::vector<Node> body;
        if (note_first) body.push_back(text("알림", 12, "#95ADC7", false));
        body.push_back(text(heading, 20, "#F0F8FF", true));
        Node field;
        field.kind = Kind::slot;
        field.text_field = &identity;
        field.slot_style = {"아이디", "이메일", 10, "#243953", "#46DBFF", "#12233B", 14};
        body.push_back(field);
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
    ASSERT_GT(before.created, 60);

    // Count the layout passes the second render causes anywhere in the window.
    struct LayoutRequests : QObject {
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

    EXPECT_EQ(label("내 계정"), heading);
    EXPECT_EQ(shown<FilledButton>(), buttons);
    EXPECT_EQ(buttons[0]->pressable_name(), "로그인 중...");
    EXPECT_FALSE(buttons[0]->isEnabled());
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
    render(column({text("하나", 14, "", false), button}));

    EXPECT_EQ(label("하나"), first);
    EXPECT_EQ(label("둘"), nullptr);
    EXPECT_EQ(label("셋"), nullptr);
    ASSERT_EQ(shown<FilledButton>().size(), 1u);
    EXPECT_EQ(page.census().created, before.created + 1);
    EXPECT_EQ(page.census().removed, before.removed + 2);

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

    // A text now comes first, so every control after it moves down one place in its column.
    screen.note_first = true;
    screen.heading = "다른 제목";
    render(screen.build());

    EXPECT_EQ(edit_of(screen.identity), edit);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "demo@veltrano.test");
    EXPECT_EQ(shown<QScrollArea>().at(0), scroller);
    EXPECT_EQ(scroller->verticalScrollBar()->value(), 200);
}

TEST_F(ReconcileTest, PersistentControlsKeepOneWidgetAndTakeTheirModelsState) {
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
    render(column({}));
    EXPECT_EQ(edit_of(screen.password), nullptr);
    render(with(false));
    EXPECT_EQ(edit_of(screen.password), edit);
    EXPECT_EQ(edit->text(), "secret");

    // The controller empties and disables the field through the model.
    screen.password.set_text("");
    screen.password.set_enabled(false);
    render(with(false));
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->isEnabled());
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
