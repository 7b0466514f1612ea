#pragma once
// Colours as the nodes give them ("#RRGGBB") and as the looks derive them from one another; and px,
// the nodes' logical sizes in whole pixels.

#include <QColor>

class QWidget;

#include <string>

namespace veltrano::ui::qt {

// "#RRGGBB" as a colour; `fallback` when the text is empty or unreadable.
QColor color_of(const std::string& text, const QColor& fallback = QColor());

// A colour nudged towards white (hover) or black (press) by `amount` (0..1).
QColor lighter_by(const QColor& color, double amount);
QColor darker_by(const QColor& color, double amount);
// `color` moved towards `towards` by `amount` (0..1).
QColor mixed(const QColor& color, const QColor& towards, double amount);

// Sets the colour `widget`'s own text is drawn in.
void set_ink(QWidget* widget, const QColor& color);

// Rounds a logical size given as a double.
inline int px(double value) { return static_cast<int>(value + (value < 0 ? -0.5 : 0.5)); }

}  // namespace veltrano::ui::qt
