#pragma once
// Reading a control tree the way a user reads the window: texts, buttons by their labels, whether
// they can be pressed; and acting on it.

#include "ui/node.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::ui::testing {

// Every node of the tree, depth first, in the order they are shown.
std::vector<const Node*> all_nodes(const Node& root);
std::vector<const Node*> find_all(const Node& root, const std::function<bool(const Node&)>& match);

// The first text node showing exactly `value`, or nullptr.
const Node* find_text(const Node& root, std::string_view value);
// Every text value shown, in order (texts only, not button labels).
std::vector<std::string> texts(const Node& root);
// Whether some text contains `part`.
bool shows_text_containing(const Node& root, std::string_view part);

// The first filled button with this label, or nullptr.
const Node* find_button(const Node& root, std::string_view label);
// The first clickable container whose content shows `label` (a navigation item), or nullptr.
const Node* find_clickable(const Node& root, std::string_view label);
const Node* find_dropdown(const Node& root, std::string_view label);
const Node* find_switch(const Node& root, std::string_view label);
const Node* find_slot(const Node& root, SlotKind kind);
const Node* find_navigation_bar(const Node& root);
// The parent of `child` within `root`, or nullptr.
const Node* parent_of(const Node& root, const Node* child);

bool is_enabled(const Node& node);

// Acting as the user would; each fails the test when the control cannot take the action.
void press(const Node& node);
void choose(const Node& dropdown, const std::string& key);
void flip(const Node& toggle, bool on);
void navigate(const Node& bar, int index);

}  // namespace veltrano::ui::testing
