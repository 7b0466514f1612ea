// What a node looks like is every field but its children and handlers.

#include "ui/node.hpp"

#include <gtest/gtest.h>

namespace veltrano::ui {
namespace {

TEST(Node, LooksTheSameWhateverItsChildrenAndHandlers) {
    Node a = text("상태", 14, "#F0F8FF", false);
    // Starting from a copy leaves the children and the two handlers as the only differences.
    Node b = a;
    b.children.push_back(text("other", 11, "#95ADC7", false));
    b.on_click = [] {};
    b.on_select = [](std::string) {};
    EXPECT_TRUE(a.same_look(b));
}

TEST(Node, AnyOtherFieldChangesItsLook) {
    const Node base = text("상태", 14, "#F0F8FF", false);
    // Each entry alters one field alone, so a field that same_look skips fails here. A new field
    // that affects the look needs its own entry.
    const std::function<void(Node&)> changes[] = {
        [](Node& n) { n.value = "상태!"; },
        [](Node& n) { n.bold = true; },
        [](Node& n) { n.columns[Breakpoint::sm] = 6; },
        [](Node& n) { n.border = Border{{1, 0, 0, 0}, "#243953"}; },
        [](Node& n) { n.options.push_back({"k", "v"}); },
        [](Node& n) { n.slot_style.hint = "hint"; },
        [](Node& n) { n.disabled = true; },
    };
    for (const auto& change : changes) {
        // A fresh copy each turn: if the changes piled up, the first would hide a later one that
        // goes unnoticed.
        Node changed = base;
        change(changed);
        EXPECT_FALSE(base.same_look(changed));
    }
}

}  // namespace
}  // namespace veltrano::ui

namespace veltrano::ui {
namespace {

TEST(Node, AHandlerBecomesAPlainFunctionAsItIs) {
    Node button;
    // Wrapping the empty handler as a callable would make this function test true.
    std::function<void()> kept = button.on_click;
    EXPECT_FALSE(kept) << "an empty handler stays empty, not a call of nothing";
    int presses = 0;
    button.on_click = [&] { ++presses; };
    kept = button.on_click;
    kept();
    button.on_click.run();
    // One press came through the copied function, one through run().
    EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace veltrano::ui
