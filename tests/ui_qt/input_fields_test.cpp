// The persistent text fields: every road a value takes reaches the model once, the model's own changes
// do not come back, nothing is cut, and a password leaves through no selection or clipboard.

#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/widgets/checkbox_view.hpp"
#include "ui/qt/widgets/text_field_view.hpp"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QLineEdit>

namespace veltrano::ui::qt::testing {
namespace {

// Keeps the view of the field shown last, so that a test can reach the reveal button as well as
// the line edit.
class TextFieldTest : public PageTest {
protected:
    // Renders a page whose one node is a slot over `model` and returns the line edit inside it.
    // The slot holds a plain pointer, so the model has to stay alive while the field is in use. A
    // second call replaces the content and points `view` at the new field.
    QLineEdit* show(TextField& model) {
        Node slot;
        slot.kind = Kind::slot;
        slot.slot_kind = model.password() ? SlotKind::password_field : SlotKind::text_field;
        slot.text_field = &model;
        slot.slot_style.label = model.password() ? "비밀번호" : "이메일";
        render(column({slot}));
        // at(0) throws when the render produced no visible field, so a test does not go on with a
        // bad pointer.
        view = shown<TextFieldView>().at(0);
        return view->edit();
    }

    TextFieldView* view = nullptr;
};

// Takes seven roads on a plain and on a password field, fourteen runs in all. Each run starts with
// a fresh model holding "abc", takes one road, then empties the model from the other side.
TEST_F(TextFieldTest, EveryRoadReportsTheValueToTheModelOnceAndTheModelsOwnChangesNotAtAll) {
    struct Road {
        const char* how;
        std::function<void(QLineEdit*)> act;
        const char* expected;
    };
    const auto accessible = [](QLineEdit* edit) { return QAccessible::queryAccessibleInterface(edit); };
    // `expected` is what the road makes of "abc": inserting "Z" at 1 gives "aZbc", replacing 0 to
    // 3 gives "xyz", deleting 0 to 2 leaves "c". Undo takes back the three typed letters in one
    // step, so it ends empty.
    const Road roads[] = {
        {"typing a character", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_X); }, "abcx"},
        {"pasting",
         [](QLineEdit* e) {
             QGuiApplication::clipboard()->setText("붙임");
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         },
         "abc붙임"},
        {"undo", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); }, ""},
        {"assistive technology setting the value",
         [&](QLineEdit* e) { accessible(e)->setText(QAccessible::Value, "demo@veltrano.test"); }, "demo@veltrano.test"},
        {"assistive technology inserting",
         [&](QLineEdit* e) { accessible(e)->editableTextInterface()->insertText(1, "Z"); }, "aZbc"},
        {"assistive technology replacing",
         [&](QLineEdit* e) { accessible(e)->editableTextInterface()->replaceText(0, 3, "xyz"); }, "xyz"},
        {"assistive technology deleting", [&](QLineEdit* e) { accessible(e)->editableTextInterface()->deleteText(0, 2); }, "c"},
    };
    for (const bool password : {false, true}) {
        for (const Road& road : roads) {
            TextField model(password);
            QLineEdit* edit = show(model);
            edit->setFocus();
            QTest::keyClicks(edit, "abc");
            ASSERT_EQ(model.text(), "abc") << road.how;
            int edits = 0;
            // Set after the typing, so the three keystrokes of "abc" are not counted and the road
            // alone must bring the count to exactly 1.
            model.set_on_edit([&] { ++edits; });

            road.act(edit);
            EXPECT_EQ(model.text(), road.expected) << road.how << (password ? " (password)" : "");
            EXPECT_EQ(edits, 1) << road.how << (password ? " (password)" : "");

            // The controller empties the field: the edit shows it, and nothing comes back.
            model.set_text("");
            // Carries the model's change to the edit. If the edit reported it back as the user's,
            // the count would rise to 2.
            page.update();
            EXPECT_EQ(edit->text(), "") << road.how;
            EXPECT_EQ(edits, 1) << road.how;
        }
    }
}

TEST_F(TextFieldTest, APasteKeepsEveryCharacter) {
    // Longer than QLineEdit's default limit of 32767 characters, which would cut the paste
    // silently. The letter is ASCII, so 40000 characters are also 40000 bytes in the model's
    // string.
    const QString long_text(40000, QLatin1Char('k'));
    for (const bool password : {false, true}) {
        TextField model(password);
        QLineEdit* edit = show(model);
        edit->setFocus();
        QGuiApplication::clipboard()->setText(long_text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(model.text().size(), 40000u) << (password ? "password" : "text");
    }
}

TEST_F(TextFieldTest, TheRevealToggleFollowsTheFieldsEnabledState) {
    TextField model(true);
    model.set_enabled(false);  // as without a backend, for good
    QLineEdit* edit = show(model);
    IconButton* reveal = view->reveal_button();
    ASSERT_TRUE(reveal);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(reveal->isEnabled());
    // The mouse and the accessible press are both tried, because the accessible action does not
    // come in as a mouse event and needs its own refusal.
    QTest::mouseClick(reveal, Qt::LeftButton);
    QAccessible::queryAccessibleInterface(reveal)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    model.set_enabled(true);
    page.update();
    EXPECT_TRUE(reveal->isEnabled());
    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);

    // From the keyboard, Enter and Space press it as any button.
    reveal->setFocus();
    // The click above left the password readable, so Return hides it and Space shows it once more.
    // The last part needs it shown, or its hiding would prove nothing.
    QTest::keyClick(reveal, Qt::Key_Return);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClick(reveal, Qt::Key_Space);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);

    // Disabled again while shown: it hides.
    model.set_enabled(false);
    page.update();
    EXPECT_FALSE(reveal->isEnabled());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}

TEST_F(TextFieldTest, APasswordShownOrHiddenGoesToNoSelectionOrClipboard) {
    const QString secret = "Known-Secret-7731";
    QClipboard* clipboard = QGuiApplication::clipboard();
    TextField model(true);
    QLineEdit* edit = show(model);
    edit->setFocus();
    QTest::keyClicks(edit, secret);

    for (const bool shown : {true, false}) {
        // Clicks only when the field is not yet in the wanted state. The field starts hidden, so
        // the first pass clicks to show it and the second clicks to hide it.
        if (shown != (edit->echoMode() == QLineEdit::Normal)) QTest::mouseClick(view->reveal_button(), Qt::LeftButton);
        // With a known marker in place, whatever the field writes is noticed, be it a part of the
        // password or an empty text.
        clipboard->setText("before", QClipboard::Clipboard);
        // The selection clipboard, which selecting text can fill without a copy, exists only on
        // some platforms, such as X11.
        if (clipboard->supportsSelection()) clipboard->setText("before", QClipboard::Selection);

        // Every way of selecting, then copy and cut.
        const QPoint left(2, edit->height() / 2);
        const QPoint right(edit->width() - 2, edit->height() / 2);
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, left);
        QTest::mouseMove(edit, right);
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, right);
        QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, left);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
        // The cut comes last: had it removed the text, the copies before it would have had nothing
        // to take.
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);

        const char* state = shown ? "shown" : "hidden";
        EXPECT_EQ(clipboard->text(QClipboard::Clipboard), "before") << state;
        if (clipboard->supportsSelection()) {
            EXPECT_EQ(clipboard->text(QClipboard::Selection), "before") << state;
        }
        // The hidden pass is judged by the clipboards alone. The shown pass also requires that no
        // text is selected and that the cut left the model's text whole.
        if (shown) {
            EXPECT_FALSE(edit->hasSelectedText()) << "nothing of it is selected, so nothing can leave";
            EXPECT_EQ(model.text(), secret.toStdString()) << "nothing was selected to cut";
        }
    }
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
