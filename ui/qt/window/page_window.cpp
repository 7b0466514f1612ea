/*
 * Turns the widget's Qt events into calls on events_, which makes the decisions; the window itself
 * remembers only whether it has been shown.
 */
#include "ui/qt/window/page_window.hpp"

#include <QCloseEvent>
#include <QKeyEvent>

namespace veltrano::ui::qt {

bool PageWindow::focusNextPrevChild(bool next) {
    events_.step_focus(next);
    // True tells Qt the focus step is dealt with, whatever step_focus did.
    return true;
}

void PageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        events_.escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageWindow::closeEvent(QCloseEvent* event) {
    if (events_.accept_close()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void PageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    events_.resized();
}

void PageWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the window again after a hide passes nothing on.
    if (!shown_) events_.shown_first();
    shown_ = true;
}

}  // namespace veltrano::ui::qt
