#include "views/builders.hpp"

#include "ui/shown_text.hpp"

namespace veltrano::views {

ui::Border frame(std::string color) { return ui::Border{ui::Sides{1, 1, 1, 1}, std::move(color)}; }

ui::Border edge(std::string color, bool left, bool top, bool right, bool bottom) {
    return ui::Border{ui::Sides{left ? 1.0 : 0.0, top ? 1.0 : 0.0, right ? 1.0 : 0.0, bottom ? 1.0 : 0.0},
                      std::move(color)};
}

ui::Sides inset(double horizontal, double vertical) { return ui::Sides{horizontal, vertical, horizontal, vertical}; }

ui::Sides all_sides(double padding) { return inset(padding, padding); }

ui::Node txt(std::string value, double size, std::string color, bool bold) {
    // Much of what the window shows came from the backend: its controls must not reorder it.
    return ui::text(ui::reveal_controls(value), size, std::move(color), bold);
}

ui::Node panel(std::vector<ui::Node> controls, double padding) {
    // A panel opens with its title, which names it for assistive technology.
    std::string title;
    if (!controls.empty() && controls.front().kind == ui::Kind::text && controls.front().bold) title = controls.front().value;
    ui::Node box = ui::container(ui::column(std::move(controls), 14));
    box.label = std::move(title);
    box.padding = all_sides(padding);
    box.background = theme::PANEL;
    box.border = frame();
    box.radius = 18;
    box.columns = {{ui::Breakpoint::xs, 12}, {ui::Breakpoint::sm, 12}, {ui::Breakpoint::md, 12},
                   {ui::Breakpoint::lg, 12}, {ui::Breakpoint::xl, 12}};
    return box;
}

ui::Node action(std::string label, Callback callback, ButtonLook look) {
    ui::Node button;
    button.kind = ui::Kind::button;
    button.value = std::move(label);
    button.icon = std::move(look.icon);
    button.background = look.disabled ? theme::DISABLED_BUTTON : look.primary ? theme::BLUE : theme::PANEL_ALT;
    button.color = look.disabled ? theme::MUTED : theme::WHITE;
    button.height = 44;
    button.radius = 11;
    button.disabled = look.disabled;
    button.on_click = std::move(callback);
    return button;
}

ui::Node progress_action(ProgressButton b) {
    if (b.running) {
        // The spinner beside a disabled button acknowledges the press that started the action.
        ui::Node busy = ui::row({ui::spinner(22, 3, theme::CYAN),
                                 action(b.label + " 진행 중...", std::move(b.callback),
                                        {.icon = std::move(b.icon), .primary = b.primary, .disabled = true})},
                                12);
        busy.vertical_alignment = ui::Align::center;
        return busy;
    }
    // The armed button stands where the first press was: a double click must not pass both steps.
    ui::Node button = action(b.armed.empty() ? std::move(b.label) : std::move(b.armed), std::move(b.callback),
                             {.icon = std::move(b.icon), .primary = b.primary, .disabled = b.blocked});
    button.two_step = true;
    return button;
}

ui::Node key_value(std::string label, std::string value, std::string accent) {
    // The value holds one line: a long one is cut, not wrapped.
    ui::Node shown = txt(ui::one_line(value), 15, std::move(accent), true);
    shown.elide = ui::Elide::end;
    ui::Node tile = ui::container(ui::column({txt(std::move(label), 11, theme::MUTED), std::move(shown)}, 5));
    tile.padding = inset(15, 13);
    tile.background = theme::PANEL_ALT;
    tile.radius = 12;
    tile.columns = {{ui::Breakpoint::xs, 12}, {ui::Breakpoint::sm, 6}};
    return tile;
}

}  // namespace veltrano::views
