#pragma once
// Reading the window's tree by its parts: the headline, the active screen, panels by their titles,
// tiles by their labels, buttons by their labels. Views read only the controller's state, so most
// tests set that state directly and render.

#include "tests/support/controller_fixture.hpp"
#include "ui/theme.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltrano::testing {

using ui::Kind;
using ui::Node;
using namespace ui::testing;

// The scrolling column of the centre: headline, spacer, [notice], screen, spacer.
inline Json parse(const char* text) { return Json::parse(text); }

inline const Node* content_column(const Node& root) {
    const auto found = find_all(root, [](const Node& n) { return n.kind == Kind::column && n.scroll; });
    return found.empty() ? nullptr : found.front();
}

// The active screen's own tree (the last but one block of the content column).
inline const Node& active_screen(const Node& root) {
    static const Node none;
    const Node* content = content_column(root);
    if (content == nullptr || content->children.size() < 4) {
        ADD_FAILURE() << "no content column";
        return none;
    }
    return content->children[content->children.size() - 2];
}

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

// The children of the panel whose title (first text) is `title`, or nullptr.
inline const std::vector<Node>* panel_items(const Node& root, std::string_view title) {
    for (const Node* n : all_nodes(root)) {
        if (n->kind == Kind::container && n->background == theme::PANEL && n->children.size() == 1 &&
            n->children[0].kind == Kind::column && first_text(*n) == title) {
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

// The value text of the tile labelled `label`, or nullptr.
inline const Node* tile_value(const Node& root, std::string_view label) {
    for (const Node* n : all_nodes(root)) {
        if (n->kind == Kind::column && n->children.size() == 2 && n->children[0].kind == Kind::text &&
            n->children[0].value == label && n->children[1].kind == Kind::text) {
            return &n->children[1];
        }
    }
    return nullptr;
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

// A press re-renders and so frees the tree the pressed node lives in: act on a copy.
inline void press_copy(const Node* node) {
    ASSERT_NE(node, nullptr);
    const Node keep = *node;
    press(keep);
}

class ViewTest : public ControllerTest {
protected:
    // Renders the current state and returns the whole window.
    const Node& rendered() {
        ui().render();
        return screen();
    }
    // Opens screen `tab` (disarming and clearing the notice, as navigation does).
    const Node& open(int tab) {
        ui().switch_to(tab);
        return active_screen(screen());
    }
    // Renders the current state and returns the active screen.
    const Node& shown() { return active_screen(rendered()); }

    // Signed in with a known release, a previous release and a chosen installation.
    VeltranoUI& ready() {
        auto& ui = make();
        ui.state.status = read_status(Json::parse(R"({"authorized": true, "identity": "pilot"})"));
        ui.state.settings = read_settings(Json::parse(R"({"installed_version": "2.1"})"));
        ui.state.latest = read_release(Json::parse(R"({"available": true, "version": "2.2"})"));
        ui.state.previous = read_release(Json::parse(R"({"available": true, "version": "2.1"})"));
        ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}};
        ui.state.selected_game = "C:/Games/Tacticool";
        return ui;
    }
};

}  // namespace veltrano::testing
