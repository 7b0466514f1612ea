#pragma once
// Tells of every press of the pointer in one window, wherever it lands: the control the user is on.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace veltrano::ui::qt {

class PressWatch final : public QObject {
public:
    // Watches through the application, which sees presses on every widget, disabled ones too.
    PressWatch(QWidget* window, std::function<void(QWidget*)> pressed);
    ~PressWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<void(QWidget*)> pressed_;
};

}  // namespace veltrano::ui::qt
