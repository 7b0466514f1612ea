/*
 * Finds nodes in a page's tree and works their handlers as a user would. The searches flatten the
 * tree into a list of pointers and test each node in that order; the actions check with gtest that
 * the control can be used, then run its handler. Pointers lead into the tree itself, so they hold
 * only until it is replaced or destroyed.
 */
#include "tree_queries.hpp"

#include <gtest/gtest.h>

namespace veltrano::ui::testing {

namespace {
// Parent before children, children in order: this decides which match comes first.
void collect(const Node& node, std::vector<const Node*>& out) {
    out.push_back(&node);
    for (const Node& child : node.children) collect(child, out);
}

// The root itself can match. Null when nothing does, so callers check before they dereference the
// result for an action.
const Node* first(const Node& root, const std::function<bool(const Node&)>& match) {
    for (const Node* node : all_nodes(root)) {
        if (match(*node)) return node;
    }
    return nullptr;
}
}  // namespace

std::vector<const Node*> all_nodes(const Node& root) {
    std::vector<const Node*> out;
    collect(root, out);
    return out;
}

std::vector<const Node*> find_all(const Node& root, const std::function<bool(const Node&)>& match) {
    std::vector<const Node*> out;
    for (const Node* node : all_nodes(root)) {
        if (match(*node)) out.push_back(node);
    }
    return out;
}

// The whole value must be equal; shows_text_containing accepts a part of it.
const Node* find_text(const Node& root, std::string_view value) {
    return first(root, [&](const Node& n) { return n.kind == Kind::text && n.value == value; });
}

std::vector<std::string> texts(const Node& root) {
    std::vector<std::string> out;
    for (const Node* node : all_nodes(root)) {
        if (node->kind == Kind::text) out.push_back(node->value);
    }
    return out;
}

bool shows_text_containing(const Node& root, std::string_view part) {
    return first(root, [&](const Node& n) {
               return n.kind == Kind::text && n.value.find(part) != std::string::npos;
           }) != nullptr;
}

const Node* find_button(const Node& root, std::string_view label) {
    return first(root, [&](const Node& n) { return n.kind == Kind::button && n.value == label; });
}

// The label may lie at any depth below the container. With clickable containers nested round the
// same text, the outermost is returned, as it comes first in the list.
const Node* find_clickable(const Node& root, std::string_view label) {
    return first(root, [&](const Node& n) {
        return n.kind == Kind::container && n.on_click && find_text(n, label) != nullptr;
    });
}

const Node* find_dropdown(const Node& root, std::string_view label) {
    return first(root, [&](const Node& n) { return n.kind == Kind::dropdown && n.label == label; });
}

const Node* find_switch(const Node& root, std::string_view label) {
    return first(root, [&](const Node& n) { return n.kind == Kind::switch_toggle && n.label == label; });
}

const Node* find_slot(const Node& root, SlotKind kind) {
    return first(root, [&](const Node& n) { return n.kind == Kind::slot && n.slot_kind == kind; });
}

const Node* find_navigation_bar(const Node& root) {
    return first(root, [](const Node& n) { return n.kind == Kind::navigation_bar; });
}

// Compares addresses, not contents: the child must come from this very tree, not from a copy. The
// root has no parent and gives null.
const Node* parent_of(const Node& root, const Node* child) {
    return first(root, [&](const Node& n) {
        for (const Node& c : n.children) {
            if (&c == child) return true;
        }
        return false;
    });
}

bool is_enabled(const Node& node) { return !node.disabled; }

// A failed ASSERT leaves only this function, after marking the test as failed; the calling test
// goes on. The same holds for the other actions below.
void press(const Node& node) {
    ASSERT_TRUE(is_enabled(node)) << "pressing a disabled control: " << node.value;
    ASSERT_TRUE(node.on_click) << "nothing happens on a press: " << node.value;
    node.on_click.run();
}

// The key goes to the handler as it is; it is not checked against the dropdown's options.
void choose(const Node& dropdown, const std::string& key) {
    ASSERT_TRUE(is_enabled(dropdown)) << "choosing in a disabled dropdown";
    ASSERT_TRUE(dropdown.on_select);
    dropdown.on_select.run(key);
}

// Passes on the state wanted after the flip. The node itself stays as it was; a test sees a change
// only in a tree built later.
void flip(const Node& toggle, bool on) {
    ASSERT_TRUE(is_enabled(toggle)) << "flipping a disabled switch";
    ASSERT_TRUE(toggle.on_toggle);
    toggle.on_toggle.run(on);
}

// Unlike the other actions this does not ask whether the bar is enabled, and the index is not
// checked against its entries.
void navigate(const Node& bar, int index) {
    ASSERT_TRUE(bar.on_navigate);
    bar.on_navigate.run(index);
}

}  // namespace veltrano::ui::testing
