/*
 * Builds a QPalette from the theme's colours and the caller's background, so that widgets reading
 * colours by role, such as Highlight or PlaceholderText, agree with each other.
 */
#include "ui/qt/window/dark_palette.hpp"

#include "ui/qt/widgets/colors.hpp"
#include "ui/theme.hpp"

namespace veltrano::ui::qt {

QPalette dark_palette(const QColor& background) {
    const QColor white = color_of(theme::WHITE);
    const QColor muted = color_of(theme::MUTED);
    const QColor outline = color_of(theme::OUTLINE);
    const QColor panel = color_of(theme::PANEL);
    const QColor panel_alt = color_of(theme::PANEL_ALT);
    const QColor cyan = color_of(theme::CYAN);

    QPalette p;
    // Without a group argument, setColor() sets the role for the active, inactive and disabled
    // groups alike.
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, panel_alt);
    p.setColor(QPalette::AlternateBase, panel);
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, panel_alt);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::Highlight, cyan);
    p.setColor(QPalette::HighlightedText, background);
    p.setColor(QPalette::PlaceholderText, muted);
    // lighter(130) multiplies the brightness by 1.3 and darker(150), used for Shadow, divides it
    // by 1.5: a value of 90 becomes 117 or 60.
    p.setColor(QPalette::Light, outline.lighter(130));
    p.setColor(QPalette::Midlight, outline);
    p.setColor(QPalette::Mid, outline);
    p.setColor(QPalette::Dark, panel);
    p.setColor(QPalette::Shadow, background.darker(150));
    p.setColor(QPalette::ToolTipBase, panel);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Link, cyan);
    // Has to follow the calls above, which would otherwise overwrite the disabled group with
    // white.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    return p;
}

}  // namespace veltrano::ui::qt
