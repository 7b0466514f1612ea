#pragma once
// The focus as the keyboard moves it.

#include <QWidget>

namespace veltrano::ui::qt {

// Gives `widget` the keyboard focus as Tab would (its focus ring shows) and scrolls it into view.
void focus_from_keyboard(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason);

}  // namespace veltrano::ui::qt
