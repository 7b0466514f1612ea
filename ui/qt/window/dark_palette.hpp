#pragma once
// The dark theme as a Qt palette: what Qt draws its own parts with (the Fusion style's scroll bars,
// the dropdown's list, tooltips, selected text) and the colours a control falls back on when its node
// names none.

#include <QColor>
#include <QPalette>

namespace veltrano::ui::qt {

// The dark theme's palette over `background`, the window's colour.
QPalette dark_palette(const QColor& background);

}  // namespace veltrano::ui::qt
