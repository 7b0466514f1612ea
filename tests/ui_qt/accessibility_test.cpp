/*
 * Renders a tree of nodes into a page and checks it as assistive technology meets it: names,
 * roles, states, values, descriptions and press actions. The fixture's tree() builds the nodes
 * over shared models and counters, render() puts them on the page, and accessible_tree() then
 * collects what is reachable from the window. Tests look entries up by name and role with find()
 * and read them or press them. The collected states are snapshots, so the walk has to come after
 * the last render whose result is to be checked.
 */
#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/widgets/pictures.hpp"

#include <QAccessible>

namespace veltrano::ui::qt::testing {
namespace {

// The role and state are copied when the tree is walked and do not follow later changes. The
// interface is a borrowed pointer for asking further, such as for values, relations or actions.
struct Seen {
    QAccessible::Role role;
    QAccessible::State state;
    QAccessibleInterface* iface;
};

// Everything an assistive technology reaches from the window, by accessible name.
std::multimap<QString, Seen> accessible_tree(QWidget* window) {
    // A multimap, because several elements may carry one name, as a clickable container named by
    // its text can share it with that text.
    std::multimap<QString, Seen> out;
    // The walk uses a stack of its own instead of recursion; the order of visits does not matter,
    // since results are looked up by name.
    std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(window)};
    while (!todo.empty()) {
        QAccessibleInterface* iface = todo.back();
        todo.pop_back();
        // Skipping an invisible element also skips its children, which are pushed only below, so a
        // hidden subtree is left out whole. Null interfaces, from the window or from child(), are
        // dropped here too.
        if (!iface || iface->state().invisible) continue;
        out.insert({iface->text(QAccessible::Name), Seen{iface->role(), iface->state(), iface}});
        for (int i = 0; i < iface->childCount(); ++i) todo.push_back(iface->child(i));
    }
    return out;
}

// Narrows the entries of one name down to the first with the wanted role, or gives nullptr. The
// result points into the map, so the map must outlive it.
const Seen* find(const std::multimap<QString, Seen>& seen, const QString& name, QAccessible::Role role) {
    const auto [from, to] = seen.equal_range(name);
    for (auto it = from; it != to; ++it) {
        if (it->second.role == role) return &it->second;
    }
    return nullptr;
}

// Tells whether the press action was offered and asked for, not whether it had an effect: an
// unavailable control may list it and still give true. A null interface gives false, so a failed
// lookup can be passed straight in.
bool press(QAccessibleInterface* iface) {
    if (!iface) return false;
    QAccessibleActionInterface* actions = iface->actionInterface();
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

class AccessibilityTest : public PageTest {
protected:
    // Builds new nodes on each call, all over the same models and counters. Tests change the
    // result by position, so the order of the column matters: 1 is the clickable container, 4 the
    // switch, 7 the navigation bar. Inserting a child means adjusting those indexes.
    Node tree() {
        Node ok;
        ok.kind = Kind::button;
        ok.value = "패치 적용";
        ok.on_click = [this] { ++applied; };
        // The copy keeps the handler that counts in applied, so a press that got through the
        // disabled button would show up as a second count.
        Node blocked = ok;
        blocked.value = "되돌리기";
        blocked.disabled = true;
        Node item = container(row({icon("SHIELD_OUTLINED", "#95ADC7", 20), text("패치", 14, "#95ADC7", false)}));
        item.on_click = [this] { ++navigated; };
        Node field;
        field.kind = Kind::slot;
        field.text_field = &identity;
        field.slot_style.label = "아이디";
        Node check;
        check.kind = Kind::slot;
        check.slot_kind = SlotKind::checkbox;
        check.checkbox = &remember;
        check.slot_style.label = "로그인 유지";
        Node toggle;
        toggle.kind = Kind::switch_toggle;
        toggle.label = "자동 실행";
        toggle.on = true;
        // Only records the position asked for; the node's own position stays as it was built.
        toggle.on_toggle = [this](bool on) { asked.push_back(on); };
        Node bar;
        bar.kind = Kind::navigation_bar;
        bar.destinations = {{"DASHBOARD_OUTLINED", "대시보드"}, {"SETTINGS_OUTLINED", "설정"}};
        bar.on_navigate = [this](int i) { tabs.push_back(i); };
        return column({text("VELTRANO", 20, "#F0F8FF", true), item, field, check, toggle, ok, blocked, bar}, 8);
    }

    // The nodes hold pointers to these two models, so changes made through them reach the page
    // without a new tree.
    TextField identity;
    Checkbox remember;
    // What the handlers of tree() have reported so far.
    int applied = 0;
    int navigated = 0;
    std::vector<bool> asked;
    std::vector<int> tabs;
};

TEST_F(AccessibilityTest, TreeNamesTextsButtonsFieldsAndToggles) {
    remember.set_checked(true);
    render(tree());
    const auto seen = accessible_tree(page.window());

    struct Expected {
        QString name;
        QAccessible::Role role;
        bool enabled;
        // No value means that the checked state is not compared for this row.
        std::optional<bool> checked;
    };
    const Expected expected[] = {
        {"VELTRANO", QAccessible::StaticText, true, std::nullopt},
        {"패치 적용", QAccessible::Button, true, std::nullopt},
        {"되돌리기", QAccessible::Button, false, std::nullopt},
        {"패치", QAccessible::Button, true, std::nullopt},  // the clickable container, named by its text
        {"아이디", QAccessible::EditableText, true, std::nullopt},
        {"로그인 유지", QAccessible::CheckBox, true, true},
        {"자동 실행", QAccessible::CheckBox, true, true},
        {"대시보드", QAccessible::PageTab, true, std::nullopt},
    };
    for (const Expected& e : expected) {
        const Seen* s = find(seen, e.name, e.role);
        // Stops the test on a missing entry, since the lines below dereference it.
        ASSERT_TRUE(s) << e.name.toStdString();
        EXPECT_EQ(!s->state.disabled, e.enabled) << e.name.toStdString();
        // Plain text takes no focus, and this table makes no demand on the focus of disabled
        // controls.
        if (e.enabled && e.role != QAccessible::StaticText) {
            EXPECT_TRUE(s->state.focusable) << e.name.toStdString();
        }
        if (e.checked) {
            EXPECT_EQ(static_cast<bool>(s->state.checked), *e.checked) << e.name.toStdString();
        }
    }
}

TEST_F(AccessibilityTest, PressActionsActAsAClickWould) {
    render(tree());
    const auto seen = accessible_tree(page.window());
    // Gives nullptr for an absent element, which press() turns into false, so the expectation
    // fails instead of the test crashing.
    const auto iface = [&](const char* name, QAccessible::Role role) {
        const Seen* s = find(seen, QString::fromUtf8(name), role);
        return s ? s->iface : nullptr;
    };

    EXPECT_TRUE(press(iface("패치 적용", QAccessible::Button)));
    EXPECT_TRUE(press(iface("패치", QAccessible::Button)));
    EXPECT_TRUE(press(iface("자동 실행", QAccessible::CheckBox)));
    EXPECT_TRUE(press(iface("설정", QAccessible::PageTab)));
    // A disabled button may list the action; pressing it does nothing.
    press(iface("되돌리기", QAccessible::Button));

    // One press from the enabled button; the disabled one shares this counter and adds nothing.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(navigated, 1);
    // The switch is built on, so pressing it asks for off. The settings tab is the second
    // destination, hence index 1.
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_EQ(tabs, std::vector<int>{1});
}

TEST_F(AccessibilityTest, CheckedStatesFollowTheModelAndTheNode) {
    render(tree());
    // The two states travel by different roads: the checkbox follows its model, changed here after
    // the first render, and the switch follows the node, changed in the next tree.
    remember.set_checked(true);
    Node next = tree();
    next.children[4].on = false;
    render(next);
    const auto seen = accessible_tree(page.window());
    ASSERT_TRUE(find(seen, "로그인 유지", QAccessible::CheckBox));
    ASSERT_TRUE(find(seen, "자동 실행", QAccessible::CheckBox));
    EXPECT_TRUE(find(seen, "로그인 유지", QAccessible::CheckBox)->state.checked);
    EXPECT_FALSE(find(seen, "자동 실행", QAccessible::CheckBox)->state.checked);
}

TEST_F(AccessibilityTest, TheDropdownIsNamedByItsCaptionAndReadsItsChoiceAsItsValue) {
    Node list;
    list.kind = Kind::dropdown;
    list.label = "확인된 게임 설치 경로";
    list.options = {{"C:/Games/Tacticool", "Tacticool · C:/Games/Tacticool"}, {"D:/Tacticool", "Tacticool · D:/Tacticool"}};
    list.selected_key = "D:/Tacticool";
    render(column({list}));
    const auto seen = accessible_tree(page.window());
    const Seen* combo = find(seen, "확인된 게임 설치 경로", QAccessible::ComboBox);
    ASSERT_TRUE(combo) << "named by its caption, not by its choice";
    // The selected key is turned into the text of its option, which is what gets read out.
    EXPECT_EQ(combo->iface->text(QAccessible::Value), "Tacticool · D:/Tacticool");
    EXPECT_TRUE(combo->state.focusable);
    // The caption is its label: readers that follow the relation find it.
    const auto labelled = combo->iface->relations(QAccessible::Label);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first->text(QAccessible::Name), "확인된 게임 설치 경로");
}

TEST_F(AccessibilityTest, AnEntryWhoseActionRunsIsDescribedAndMarkedUntilItEnds) {
    // The sidebar's entry (a clickable container) and the bottom bar's destination of one screen.
    const auto entries = [this](bool busy) {
        Node next = tree();
        next.children[1].description = busy ? "진행 중" : "";
        next.children[7].destinations[1].busy = busy;
        next.children[7].destinations[1].description = busy ? "진행 중" : "";
        return next;
    };
    // The order matters: the second turn renders over the first, so a description or a spinner
    // left behind would be caught.
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "running" : "ended");
        render(entries(busy));
        const auto seen = accessible_tree(page.window());
        const QString description = busy ? QStringLiteral("진행 중") : QString();
        for (const auto& [name, role] : {std::pair{"패치", QAccessible::Button}, std::pair{"설정", QAccessible::PageTab}}) {
            const Seen* entry = find(seen, QString::fromUtf8(name), role);
            ASSERT_TRUE(entry) << name;
            EXPECT_EQ(entry->iface->text(QAccessible::Description), description) << name;
        }
        // The neighbouring destination must not pick up the description.
        EXPECT_EQ(find(seen, "대시보드", QAccessible::PageTab)->iface->text(QAccessible::Description), QString());

        // The destination's spinner turns only while the action runs.
        const auto* destination = find(seen, "설정", QAccessible::PageTab)->iface->object();
        const auto spinners = destination->findChildren<Spinner*>();
        // While busy, all three conditions must hold. Afterwards it is enough that one fails: the
        // spinner may be gone, hidden or standing still.
        EXPECT_EQ(spinners.size() == 1 && spinners.front()->isVisible() && spinners.front()->animating(), busy);
    }
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
