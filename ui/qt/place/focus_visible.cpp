/*
 * Watches the whole application's events to learn whether the window was last used by key or by
 * pointer, and keeps the answer as a window attribute. The filter returns false on every path, so
 * it observes events and holds none back.
 */
#include "ui/qt/place/focus_visible.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace veltrano::ui::qt {

namespace {

bool is_modifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

}  // namespace

FocusVisible::FocusVisible(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

FocusVisible::~FocusVisible() {
    // The application object may already be gone, and qApp is then null.
    if (qApp) qApp->removeEventFilter(this);
}

bool FocusVisible::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress;
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                         type == QEvent::TouchBegin || type == QEvent::TabletPress;
    if (!key && !pointer) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog or popup is a window of its own, so input there leaves the mark alone.
    if (!window_ || !widget || widget->window() != window_) return false;
    // Shift on its way to Shift+Tab decides nothing yet.
    if (key && is_modifier(static_cast<QKeyEvent*>(event)->key())) return false;
    show_ring(key);
    return false;
}

void FocusVisible::show_ring(bool shown) {
    // A key the focused widget ignores passes the filter again for its parents; the repeats end
    // here without another repaint.
    if (window_->testAttribute(Qt::WA_KeyboardFocusChange) == shown) return;
    window_->setAttribute(Qt::WA_KeyboardFocusChange, shown);
    if (QWidget* focused = window_->focusWidget()) focused->update();
}

}  // namespace veltrano::ui::qt
