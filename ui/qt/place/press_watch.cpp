/*
 * Filters the application's events and hands each press inside one window to a callback, consuming
 * none.
 */
#include "ui/qt/place/press_watch.hpp"

#include <QCoreApplication>
#include <QEvent>

namespace veltrano::ui::qt {

PressWatch::PressWatch(QWidget* window, std::function<void(QWidget*)> pressed)
    : window_(window), pressed_(std::move(pressed)) {
    qApp->installEventFilter(this);
}

PressWatch::~PressWatch() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

bool PressWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt passes an ignored press on to the parent widget, so one click can call this several
    // times, innermost widget first.
    if (window_ && widget && widget->window() == window_) pressed_(widget);
    return false;
}

}  // namespace veltrano::ui::qt
