/*
 * Drives the page's controls as a user would and checks what their handlers receive and what the
 * widgets then show. Each page test builds nodes, passes them to render(), fetches the widgets
 * with shown() and sends them clicks or keys. A switch, dropdown or navigation bar reports the
 * choice asked for, while the node given to the next render decides what is displayed. Many tests
 * therefore render again with a changed node and go on using the widget pointers they already
 * hold, which relies on a render updating matching widgets in place. The last test covers icon
 * names and needs no page.
 */
#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/scroll_column.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/checkbox_view.hpp"
#include "ui/qt/widgets/text_field_view.hpp"
#include "ui/qt/widgets/navigation_bar.hpp"
#include "ui/qt/widgets/pictures.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <map>
#include <vector>

namespace veltrano::ui::qt::testing {
namespace {

using ControlsTest = PageTest;

// A button, a switch and a clickable box, each counting its presses under its kind's name.
std::vector<Node> pressables(std::map<std::string, int>& presses, bool disabled = false) {
    // The handlers keep a reference to the caller's map, so it must live as long as the nodes can
    // be pressed.
    Node button;
    button.kind = Kind::button;
    button.value = "새로고침";
    button.on_click = [&presses] { ++presses["button"]; };
    Node toggle;
    toggle.kind = Kind::switch_toggle;
    toggle.label = "자동 실행";
    toggle.on_toggle = [&presses](bool) { ++presses["switch"]; };
    Node box = container(text("설정", 14, "#95ADC7", false));
    box.on_click = [&presses] { ++presses["box"]; };
    std::vector<Node> nodes{button, toggle, box};
    // Disabling leaves the handlers in place, so a count of zero shows that the control held the
    // press back, not that nothing was listening.
    for (Node& node : nodes) node.disabled = disabled;
    return nodes;
}

TEST_F(ControlsTest, ClickableContainerTakesClicksAndKeys) {
    int clicks = 0;
    Node item = container(row({icon("SETTINGS_OUTLINED", "#95ADC7", 20), text("설정", 14, "#95ADC7", false)}, 10));
    item.padding = {12, 10, 12, 10};
    item.on_click = [&] { ++clicks; };
    render(column({item}));

    // The press lands on the text, which passes it on to the container.
    QTest::mouseClick(label("설정"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    auto* box = shown<BoxWidget>().at(0);
    box->setFocus();
    // keyClick sends a press and a release, so each of the three keys counts once: 1 from the
    // mouse plus 3 makes 4.
    for (const auto key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(box, key);
    EXPECT_EQ(clicks, 4);
}

// Every pressable kind takes the keys as a button does: Enter on its press, Space on its release,
// a held key's repeats never.
TEST_F(ControlsTest, PressableControlsTakeKeysAsAButtonDoes) {
    std::map<std::string, int> presses;
    std::vector<Node> nodes = pressables(presses);
    // A destination of the bar must follow the same key rules, but it is a widget inside the bar,
    // so it is added here and looked up separately below.
    Node bar;
    bar.kind = Kind::navigation_bar;
    bar.destinations = {{"DASHBOARD_OUTLINED", "대시보드"}, {"SETTINGS_OUTLINED", "설정"}};
    bar.on_navigate = [&](int) { ++presses["item"]; };
    nodes.push_back(bar);
    render(column(nodes));

    const std::pair<const char*, QWidget*> controls[] = {
        {"button", shown<FilledButton>().at(0)},
        {"switch", shown<SwitchToggle>().at(0)},
        {"box", shown<BoxWidget>().at(0)},
        {"item", page.window()->findChildren<NavigationItem*>().at(0)},
    };
    // Sends a single key event with a chosen repeat flag. QTest::keyClick would join press and
    // release and could not show which of the two acts.
    const auto send = [](QWidget* to, QEvent::Type type, Qt::Key key, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(to, &event);
    };
    for (const auto& [name, widget] : controls) {
        widget->setFocus();
        // Without the focus the rest would say nothing about keys as a user sends them, so the
        // test stops here.
        ASSERT_TRUE(widget->hasFocus()) << name;
        send(widget, QEvent::KeyPress, Qt::Key_Return, false);
        EXPECT_EQ(presses[name], 1) << name << ": Return presses at once";
        // The count stays at 1 through two repeats and the release: only the first, unrepeated
        // press of Enter acts.
        send(widget, QEvent::KeyPress, Qt::Key_Return, true);
        send(widget, QEvent::KeyPress, Qt::Key_Enter, true);
        send(widget, QEvent::KeyRelease, Qt::Key_Return, false);
        EXPECT_EQ(presses[name], 1) << name << ": a held Enter's repeats press nothing";
        send(widget, QEvent::KeyPress, Qt::Key_Space, false);
        // A held Space repeats too, and neither its press nor its repeat may count before the
        // release brings the total to 2.
        send(widget, QEvent::KeyPress, Qt::Key_Space, true);
        EXPECT_EQ(presses[name], 1) << name << ": Space waits for its release";
        send(widget, QEvent::KeyRelease, Qt::Key_Space, false);
        EXPECT_EQ(presses[name], 2) << name << ": and presses then";
    }
}

// Labels are shown as they are: an '&' in one neither names a shortcut nor leaves the name.
TEST_F(ControlsTest, AnAmpersandInALabelIsText) {
    Node button;
    button.kind = Kind::button;
    button.value = "확인 & 실행";
    Node other = button;
    // An '&' before a letter normally marks a mnemonic in the text of a Qt button, so this one
    // would gain a shortcut if the label were passed on unescaped.
    other.value = "&Apply";
    render(row({button, other}));
    for (FilledButton* b : shown<FilledButton>()) {
        EXPECT_TRUE(b->shortcut().isEmpty()) << b->text().toStdString();
        EXPECT_EQ(b->pressable_name(), b->text());
    }
}

// A box without a click handler is no button: clicks and keys pass through it to what holds it.
TEST_F(ControlsTest, APlainBoxInsideAClickableOnePassesPressesOn) {
    int clicks = 0;
    // Only the outer box gets a handler. The click lands on the text and has to climb through the
    // inner box to reach it.
    Node outer = container(container(text("안쪽", 14, "#95ADC7", false)));
    outer.padding = {12, 10, 12, 10};
    outer.on_click = [&] { ++clicks; };
    render(column({outer}));
    QTest::mouseClick(label("안쪽"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    const auto boxes = shown<BoxWidget>();
    ASSERT_EQ(boxes.size(), 2u);
    // Picks the inner box by its lack of a handler, so the order in which shown() lists the two
    // does not matter.
    BoxWidget* inner = boxes[0]->pressable() ? boxes[1] : boxes[0];
    EXPECT_FALSE(inner->pressable());
    // A box that cannot be pressed must not become a stop for the Tab key either.
    EXPECT_EQ(inner->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, FilledButtonRunsItsHandlerUnlessDisabled) {
    int clicks = 0;
    Node button;
    button.kind = Kind::button;
    button.value = "새로고침";
    button.icon = "REFRESH";
    button.on_click = [&] { ++clicks; };
    render(row({button}));
    auto* widget = shown<FilledButton>().at(0);
    EXPECT_EQ(widget->height(), 44);

    QTest::mouseClick(widget, Qt::LeftButton);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Space);
    QTest::keyClick(widget, Qt::Key_Return);
    // One press each from the mouse, Space and Return.
    EXPECT_EQ(clicks, 3);

    button.disabled = true;
    // The same widget is updated, so the pointer taken before still refers to the button, now
    // disabled with its handler still set.
    render(row({button}));
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
}

// A control its node disables is unavailable: it presses nothing by any road and says so to
// assistive technology, yet keeps the focus the user left on it. A click does not focus it.
TEST_F(ControlsTest, AnUnavailableControlPressesNothingAndKeepsTheFocusItHas) {
    std::map<std::string, int> presses;
    // Both states come from the same nodes and differ only in the disabled flag, so each render
    // switches the existing widgets over.
    const auto tree = [&](bool disabled) { return column(pressables(presses, disabled)); };
    page.window()->show();
    render(tree(false));
    // Taken once and used across all later renders; replacing a widget when its node is disabled
    // would lose the focus and leave these pointers dangling.
    const std::pair<const char*, Pressable*> controls[] = {
        {"button", shown<FilledButton>().at(0)},
        {"switch", shown<SwitchToggle>().at(0)},
        {"box", shown<BoxWidget>().at(0)},
    };
    for (const auto& [name, control] : controls) {
        // The focus is given while the control is still available, and the render that disables it
        // must not take it away.
        control->setFocus();
        render(tree(true));
        EXPECT_TRUE(control->hasFocus()) << name;
        EXPECT_FALSE(takes_presses(control)) << name;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        EXPECT_TRUE(face->state().disabled) << name;
        // Disabled and focusable together: a reader can still find the control and learn that it
        // is unavailable.
        EXPECT_TRUE(face->state().focusable) << name;

        // Every road is tried with the handler still attached: the mouse, three keys and the
        // accessible press action. The count must remain 0.
        QTest::mouseClick(control, Qt::LeftButton);
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(control, key);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(presses[name], 0) << name;

        // Moves the focus away first, otherwise the focus kept from above would make the next
        // check meaningless.
        page.window()->setFocus();
        QTest::mouseClick(control, Qt::LeftButton);
        EXPECT_FALSE(control->hasFocus()) << name << ": a click does not focus it";

        // Leaves the tree available again, which the next control in the loop needs to take its
        // focus. The single click now gives exactly 1, so none of the earlier presses was merely
        // delayed.
        render(tree(false));
        QTest::mouseClick(control, Qt::LeftButton);
        EXPECT_EQ(presses[name], 1) << name << ": available again";
        EXPECT_TRUE(takes_presses(control)) << name;
    }
}

TEST_F(ControlsTest, EnterInThePasswordFieldSubmits) {
    TextField password(true);
    int submitted = 0;
    // Submitting is set on the model, not on the node, and the view must pass Enter on to it.
    password.set_on_submit([&] { ++submitted; });
    Node slot;
    slot.kind = Kind::slot;
    slot.slot_kind = SlotKind::password_field;
    slot.text_field = &password;
    slot.slot_style.label = "비밀번호";
    render(column({slot}));

    auto* field = shown<TextFieldView>().at(0);
    QLineEdit* edit = field->edit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setFocus();
    QTest::keyClicks(edit, "veltrano-demo-2026");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    // Typing goes into the line edit, and the model must hold the same text.
    EXPECT_EQ(password.text(), "veltrano-demo-2026");

    // The reveal toggle shows the text and says what it will do next.
    IconButton* reveal = field->reveal_button();
    // Only a password field is asked for this button here, and the pointer is used right below.
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->accessibleName(), "비밀번호 표시");
    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(reveal->accessibleName(), "비밀번호 숨기기");
    // Clicking the toggle must leave the focus in the field, so that typing can go on.
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ControlsTest, SwitchReportsThePositionAskedForAndMovesOnlyWithTheNode) {
    std::vector<bool> asked;
    // Builds the switch in the position the application has settled on; the handler records
    // requests without granting them.
    const auto tree = [&](bool on) {
        Node toggle;
        toggle.kind = Kind::switch_toggle;
        toggle.label = "자동 업데이트";
        toggle.on = on;
        toggle.active_color = "#46DBFF";
        toggle.on_toggle = [&](bool value) { asked.push_back(value); };
        return column({toggle});
    };
    render(tree(false));
    auto* widget = shown<SwitchToggle>().at(0);

    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{true});
    // The click asks for on, but the node still says off, so the switch must not move ahead of it.
    EXPECT_FALSE(widget->isChecked());

    render(tree(true));
    EXPECT_TRUE(widget->isChecked());
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Space);
    // With the node now on, Space asks for off, and again the widget waits for a render.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(widget->isChecked());
}

TEST_F(ControlsTest, DropdownReportsOnlyTheUsersChoices) {
    std::vector<std::string> chosen;
    // The key is the application's choice; no value means that nothing is selected.
    const auto tree = [&](std::optional<std::string> key) {
        Node dropdown;
        dropdown.kind = Kind::dropdown;
        dropdown.label = "게임 설치 위치";
        // Two installations may share a key; both still show.
        dropdown.options = {{"a", "C:/Games/A"}, {"b", "D:/Games/B"}, {"b", "E:/Games/B"}, {"c", "F:/Games/C"}};
        dropdown.selected_key = std::move(key);
        dropdown.width = 320;
        dropdown.on_select = [&](std::string k) { chosen.push_back(std::move(k)); };
        return column({dropdown});
    };
    render(tree("b"));
    auto* dropdown = shown<Dropdown>().at(0);
    QComboBox* combo = dropdown->combo();
    EXPECT_EQ(dropdown->width(), 320);
    EXPECT_EQ(combo->count(), 4);
    // Key "b" fits the options at 1 and 2, and a fresh selection takes the first.
    EXPECT_EQ(combo->currentIndex(), 1);
    ASSERT_TRUE(label("게임 설치 위치"));

    render(tree("c"));
    EXPECT_EQ(combo->currentIndex(), 3);
    render(tree(std::nullopt));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "");
    // Three renders have moved the selection from 1 to 3 to -1, and none of them may be reported
    // as a choice of the user.
    EXPECT_TRUE(chosen.empty());

    // The user steps to the first option; until a render confirms it, the node's choice shows again.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(chosen, std::vector<std::string>{"a"});
    // The node is the same as before the key press, yet the render must still put the selection
    // back from 0 to -1.
    render(tree(std::nullopt));
    EXPECT_EQ(combo->currentIndex(), -1);

    render(tree("b"));
    // One step down from 1 reaches the second option with key "b", so "b" is reported although the
    // key has not changed.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(chosen, (std::vector<std::string>{"a", "b"}));
    render(tree("b"));
    // The chosen option already carries the node's key, so the selection stays at 2. Looking up
    // the first match again would throw the user back to 1.
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(ControlsTest, NavigationBarReportsTheChosenDestination) {
    std::vector<int> chosen;
    Node bar;
    bar.kind = Kind::navigation_bar;
    bar.destinations = {{"DASHBOARD_OUTLINED", "대시보드"}, {"SHIELD_OUTLINED", "패치"}, {"SETTINGS_OUTLINED", "설정"}};
    bar.selected_index = 0;
    bar.on_navigate = [&](int i) { chosen.push_back(i); };
    render(column({bar}));
    const auto items = shown<NavigationBar>().at(0)->items();
    ASSERT_EQ(items.size(), 3u);

    QTest::mouseClick(items[2], Qt::LeftButton);
    items[1]->setFocus();
    QTest::keyClick(items[1], Qt::Key_Return);
    // Index 2 came from the click and 1 from Return. The first item remains selected, because the
    // node still says 0.
    EXPECT_EQ(chosen, (std::vector<int>{2, 1}));
    EXPECT_TRUE(items[0]->selected());

    bar.selected_index = 2;
    render(column({bar}));
    EXPECT_FALSE(items[0]->selected());
    EXPECT_TRUE(items[2]->selected());
}

TEST_F(ControlsTest, SpinnerAnimatesOnlyWhileShown) {
    render(row({spinner(22, 3, "#46DBFF")}));
    auto* spinning = shown<Spinner>().at(0);
    EXPECT_TRUE(spinning->animating());
    page.window()->hide();
    EXPECT_FALSE(spinning->animating());
    page.window()->show();
    EXPECT_TRUE(spinning->animating());
    // The next render may delete the spinner, so a guarded pointer is needed: it turns null then,
    // and the check accepts either a deleted spinner or one that has stopped.
    const QPointer<Spinner> watched = spinning;
    render(row({}));
    EXPECT_TRUE(!watched || !watched->animating());
}

TEST_F(ControlsTest, TabVisitsControlsInTreeOrder) {
    TextField identity;
    Node field;
    field.kind = Kind::slot;
    field.text_field = &identity;
    field.slot_style.label = "아이디";
    Node first;
    first.kind = Kind::button;
    first.value = "첫째";
    Node second = first;
    second.value = "둘째";
    // The first render creates the field's widget before the second button exists, so a tab order
    // taken from creation would visit the field too early.
    render(column({first, field}));
    // The second button arrives later than the field but stands before it.
    render(column({first, second, field}));

    const auto buttons = shown<FilledButton>();
    // Tells the buttons apart by name, because shown() need not list them in tree order.
    FilledButton* one = buttons[0]->pressable_name() == "첫째" ? buttons[0] : buttons[1];
    FilledButton* two = buttons[0] == one ? buttons[1] : buttons[0];
    QWidget* edit = shown<TextFieldView>().at(0)->edit();
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Tab);
    EXPECT_TRUE(two->hasFocus());
    QTest::keyClick(two, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
}

TEST(IconPath, MaterialNamesMapToTheBundledFiles) {
    // The suffix decides the folder, but not evenly: _OUTLINED is dropped and leads to outlined,
    // INFO_OUTLINE goes there as well, while CHECK_CIRCLE_OUTLINE keeps its suffix and lies in
    // filled. A name without a suffix is a filled icon.
    const std::pair<const char*, const char*> cases[] = {
        {"SHIELD_OUTLINED", ":/assets/icons/outlined/shield.svg"},
        {"INFO_OUTLINE", ":/assets/icons/outlined/info.svg"},
        {"CHECK_CIRCLE_OUTLINE", ":/assets/icons/filled/check_circle_outline.svg"},
        {"VISIBILITY_OFF", ":/assets/icons/filled/visibility_off.svg"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(icon_path(name), path) << name;
        // Loading the picture shows that the path leads to a bundled file, which comparing strings
        // alone would not.
        EXPECT_FALSE(icon_pixmap(name, Qt::white, 24, 2).isNull()) << name;
    }
    // An unknown name gives a null pixmap, which callers can test for.
    EXPECT_TRUE(icon_pixmap("NO_SUCH_ICON", Qt::white, 24, 1).isNull());
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
