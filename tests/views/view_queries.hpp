#pragma once
// Reading a view's tree by what its parts are: panels by their titles, tiles by their labels,
// banners by the news they announce, buttons by their labels.

#include "tests/views/recording_intents.hpp"
#include "ui/node.hpp"
#include "ui/testing/tree_queries.hpp"
#include "ui/theme.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltrano::testing {

using ui::Kind;
using ui::Node;
using namespace ui::testing;

// The first text shown inside `node`, or "" (names a block of a screen).
inline std::string first_text(const Node& node) {
    const auto shown = texts(node);
    return shown.empty() ? std::string() : shown.front();
}

// The blocks of a screen column, each named by its first text.
inline std::vector<std::string> block_heads(const Node& screen) {
    std::vector<std::string> heads;
    for (const Node& block : screen.children) heads.push_back(first_text(block));
    return heads;
}

// A box drawn around its content: a fill, a gradient or a frame.
inline bool painted(const Node& n) {
    return n.kind == Kind::container && (n.background || n.gradient || n.border);
}

// The controls of the panel titled `title` (a painted box around a column headed by that text), or
// nullptr. The outermost such box: a panel's tiles are painted columns too.
inline const std::vector<Node>* panel_items(const Node& root, std::string_view title) {
    for (const Node* n : all_nodes(root)) {
        if (painted(*n) && n->children.size() == 1 && n->children[0].kind == Kind::column && first_text(*n) == title) {
            return &n->children[0].children;
        }
    }
    return nullptr;
}

// The last control of a panel: where the hint lines stand.
inline const Node* last_item(const Node& root, std::string_view panel_title) {
    const auto* items = panel_items(root, panel_title);
    return items == nullptr || items->empty() ? nullptr : &items->back();
}

// The value text of the tile labelled `label` (a painted box around a label and a value), or nullptr.
inline const Node* tile_value(const Node& root, std::string_view label) {
    for (const Node* n : all_nodes(root)) {
        if (!painted(*n) || n->children.size() != 1) continue;
        const Node& content = n->children[0];
        if (content.kind == Kind::column && content.children.size() == 2 && content.children[0].kind == Kind::text &&
            content.children[0].value == label && content.children[1].kind == Kind::text) {
            return &content.children[1];
        }
    }
    return nullptr;
}

// Every box that announces `news` (a notice or a result line).
inline std::vector<const Node*> announcing(const Node& root, ui::News news) {
    return find_all(root, [news](const Node& n) { return n.announces == news; });
}

// The one box announcing `news`, or nullptr when there is none; more than one fails the test.
inline const Node* banner_of(const Node& root, ui::News news) {
    const auto found = announcing(root, news);
    EXPECT_LE(found.size(), 1u) << "more than one banner";
    return found.empty() ? nullptr : found.front();
}

// The icons inside `node`.
inline std::vector<const Node*> icons(const Node& node) {
    return find_all(node, [](const Node& n) { return n.kind == Kind::icon; });
}

// The node behind `found`; a missing one fails the test and reads as an empty node.
inline const Node& must(const Node* found) {
    static const Node none;
    if (found == nullptr) {
        ADD_FAILURE() << "control not found";
        return none;
    }
    return *found;
}

// "enabled", "disabled" or "absent": reads well in a failure message.
inline std::string button_state(const Node& root, std::string_view label) {
    const Node* button = find_button(root, label);
    if (button == nullptr) return "absent";
    return is_enabled(*button) ? "enabled" : "disabled";
}

// Whether a spinner stands beside the button labelled `label`.
inline bool spinner_beside(const Node& root, std::string_view label) {
    const Node* button = find_button(root, label);
    if (button == nullptr) return false;
    const Node* parent = parent_of(root, button);
    if (parent == nullptr || parent->kind != Kind::row) return false;
    for (const Node& sibling : parent->children) {
        if (sibling.kind == Kind::spinner) return true;
    }
    return false;
}

inline bool has_spinner(const Node& root) {
    return !find_all(root, [](const Node& n) { return n.kind == Kind::spinner; }).empty();
}

// The offline panel: the innermost box around its title, or nullptr.
inline const Node* offline_panel(const Node& root) {
    const auto boxes =
        find_all(root, [](const Node& n) { return n.kind == Kind::container && find_text(n, "네이티브 연결 필요"); });
    return boxes.empty() ? nullptr : boxes.back();
}

// The scrolling column of the window's centre: headline, spacer, [notice], screen, spacer.
inline const Node& content_column(const Node& root) {
    const auto found = find_all(root, [](const Node& n) { return n.kind == Kind::column && n.scroll; });
    return must(found.empty() ? nullptr : found.front());
}

}  // namespace veltrano::testing
