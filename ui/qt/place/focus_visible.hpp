#pragma once
// The focus ring shows only while the focus follows the keyboard, as the web's :focus-visible: a
// key pressed in the window shows it, a press of the mouse, a pen or a finger hides it. A click
// still moves the focus; it just draws no ring. The window's WA_KeyboardFocusChange is the mark
// every control's ring reads (see shows_focus_ring); Qt sets it on Tab but never takes it back.

#include <QObject>
#include <QPointer>

class QWidget;

namespace veltrano::ui::qt {

class FocusVisible final : public QObject {
public:
    // Watches the events of `window` from now on, through the application.
    explicit FocusVisible(QWidget* window);
    ~FocusVisible() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_ring(bool shown);
    QPointer<QWidget> window_;
};

}  // namespace veltrano::ui::qt
