#pragma once
// The control builders every screen uses: borders, padding, texts, panels, buttons, the two-step
// progress button and key-value tiles. Free functions; each call returns a new control.

#include "ui/node.hpp"
#include "ui/theme.hpp"

#include <functional>
#include <string>
#include <vector>

namespace veltrano::views {

using Callback = std::function<void()>;

ui::Border frame(std::string color = theme::OUTLINE);
ui::Sides inset(double horizontal, double vertical);
ui::Node txt(std::string value, double size = 14, std::string color = theme::WHITE, bool bold = false);
ui::Node panel(std::vector<ui::Node> controls, double padding = 24);
// How a filled button looks: its icon (none by default), primary (blue) or neutral, disabled.
struct ButtonLook {
    std::string icon;
    bool primary = false;
    bool disabled = false;
};
ui::Node action(std::string label, Callback callback, ButtonLook look = {});

// The button of an action that is confirmed by a second press and runs long.
struct ProgressButton {
    std::string label;
    Callback callback;
    std::string icon;
    bool running = false;
    std::string armed;  // the confirming label while the first press is armed; empty otherwise
    bool primary = true;
    bool blocked = false;
};
ui::Node progress_action(ProgressButton button);
ui::Node key_value(std::string label, std::string value, std::string accent = theme::WHITE);

// A border of width 1 on one side only.
ui::Border edge(std::string color, bool left, bool top, bool right, bool bottom);
// The same padding on every side.
ui::Sides all_sides(double padding);

}  // namespace veltrano::views
