/*
 * Carries a node's fixed size and enabled state, and a layout's order, over to the widgets that
 * show them.
 */
#include "ui/qt/widgets/node_view.hpp"

#include "ui/qt/widgets/colors.hpp"

#include <QLayout>

namespace veltrano::ui::qt {

void fix_size(QWidget* widget, std::optional<double> width, std::optional<double> height) {
    if (width) {
        widget->setFixedWidth(px(*width));
    } else {
        // setFixedWidth sets both minimum and maximum, so lifting it takes resetting both.
        widget->setMinimumWidth(0);
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (height) {
        widget->setFixedHeight(px(*height));
    } else {
        widget->setMinimumHeight(0);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void fit_fixed_size(QWidget* widget, const Node* before, const Node& now) {
    if (before ? (before->width != now.width || before->height != now.height) : (now.width || now.height)) {
        fix_size(widget, now.width, now.height);
    }
}

void keep_reading_order(QLayout* layout, QWidget* child) {
    // Items without a widget are skipped. A last child, or one not in the layout (indexOf gives
    // -1, so the loop never runs), goes to the end.
    for (int i = layout->indexOf(child) + 1; i > 0 && i < layout->count(); ++i) {
        if (QWidget* next = layout->itemAt(i)->widget()) {
            child->stackUnder(next);
            return;
        }
    }
    child->raise();
}

void sync_enabled(QWidget* widget, const Node& now) {
    if (widget->isEnabled() == now.disabled) widget->setEnabled(!now.disabled);
}

}  // namespace veltrano::ui::qt
