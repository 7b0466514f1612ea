#include "ui/qt/widgets/pressable.hpp"

#include <QKeyEvent>
#include <QPainter>

namespace veltrano::ui::qt {

bool pointed_at(const QWidget* widget) { return widget->isEnabled() && widget->underMouse(); }

Pressable::Pressable(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void Pressable::press() {
    if (!available_) return;
    pressing(0);
    click();
}

void Pressable::set_available(bool available) {
    if (available_ == available) return;
    available_ = available;
    if (focusPolicy() != Qt::NoFocus) setFocusPolicy(press_focus_policy());
    if (available && pressable()) {
        setCursor(Qt::PointingHandCursor);
    } else if (!available) {
        setDown(false);
        unsetCursor();
    }
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

bool takes_presses(const QWidget* widget) {
    const auto* control = qobject_cast<const Pressable*>(widget);
    return widget->isEnabled() && (!control || control->available());
}

void Pressable::set_label(const QString& label) {
    if (label == text()) return;
    setText(label);
    // Labels come from outside: setText made any '&' in them a shortcut, which nothing here offers.
    setShortcut(QKeySequence());
}

void Pressable::lay_out_as_widget() {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setForegroundRole(QPalette::NoRole);
    setBackgroundRole(QPalette::NoRole);
}

bool Pressable::held() const { return pressable() && available_ && isEnabled() && isDown(); }

bool Pressable::hovered() const { return pressable() && available_ && pointed_at(this); }

bool Pressable::set_veil(QPainter& painter, int over, int down) const {
    if (!held() && !hovered()) return false;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, held() ? down : over));
    return true;
}

void Pressable::mousePressEvent(QMouseEvent* event) {
    // Taken and dropped, as a disabled widget's would be: it goes to no control or column behind.
    if (!available_) return;
    // A double click's second press arrives here too (as the double-click event).
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) pressing(event->timestamp());
    QAbstractButton::mousePressEvent(event);
}

void Pressable::keyPressEvent(QKeyEvent* event) {
    // Without a press to make, keys go on to the parent, as a plain widget's would.
    if (!pressable() || !available_) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (!event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        pressing(event->timestamp());
        click();
        return;
    }
    // Space presses on its release; a held key's repeats press nothing.
    if (key == Qt::Key_Space && !event->isAutoRepeat()) pressing(event->timestamp());
    QAbstractButton::keyPressEvent(event);
}

void Pressable::keyReleaseEvent(QKeyEvent* event) {
    if (!pressable() || !available_) {
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void Pressable::enterEvent(QEnterEvent* event) {
    if (pressable()) update();
    QAbstractButton::enterEvent(event);
}

void Pressable::leaveEvent(QEvent* event) {
    if (pressable()) update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace veltrano::ui::qt
