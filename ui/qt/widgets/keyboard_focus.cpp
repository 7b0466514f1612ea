#include "ui/qt/widgets/keyboard_focus.hpp"

#include "ui/qt/widgets/scroll_column.hpp"

namespace veltrano::ui::qt {

void focus_from_keyboard(QWidget* widget, Qt::FocusReason reason) {
    // The ring shows once the keyboard moved the focus.
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(reason);
    reveal(widget);
}

}  // namespace veltrano::ui::qt
