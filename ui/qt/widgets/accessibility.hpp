#pragma once
// Assistive technologies see the painted controls (buttons, clickable containers, navigation items,
// the switch, all of them Pressable) as what they are, and can press them.

#include <QString>

class QWidget;

namespace veltrano::ui::qt {

// Installs the interface factory for Pressable widgets and the spinner; safe to call more than once.
void install_accessibility();

// The texts shown inside `widget`, in layout order, joined by blanks.
QString texts_inside(const QWidget* widget);

// Tells assistive technology what a banner that just appeared says, wherever it stands on screen.
void announce(QWidget* banner);

}  // namespace veltrano::ui::qt
