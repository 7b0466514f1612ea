#pragma once
// Button-like presses for painted widgets that are not buttons: a left click that starts and ends
// on the widget, or Space or Enter while it has the focus.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace veltrano::ui::qt {

class PressGesture {
public:
    // Takes a left-button press on the widget; any other press is left to the parent.
    void mouse_press(QWidget& widget, QMouseEvent* event, bool pressable = true) {
        if (!pressable || event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        down_ = true;
        widget.update();
    }

    // Whether this release completes a press: the pointer is still over the widget.
    bool mouse_release(QWidget& widget, QMouseEvent* event) {
        if (!down_ || event->button() != Qt::LeftButton) {
            event->ignore();
            return false;
        }
        down_ = false;
        widget.update();
        return widget.rect().contains(event->position().toPoint());
    }

    static bool is_press_key(const QKeyEvent* event) {
        const int key = event->key();
        return !event->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }

    bool down() const { return down_; }
    void cancel() { down_ = false; }

private:
    bool down_ = false;
};

}  // namespace veltrano::ui::qt
