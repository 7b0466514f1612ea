#pragma once
// The painted control that is pressed as a button, which every painted control that takes presses
// builds on, and what the hover looks of every control read.

#include <QAbstractButton>
#include <QAccessible>

class QPainter;

namespace veltrano::ui::qt {

// Whether the pointer rests on an enabled control: what the hover looks of every control read.
bool pointed_at(const QWidget* widget);

// Every painted control that is pressed as a button: a left click that starts and ends on it,
// Enter or Return on the key's press, Space on its release; a held key's repeats press nothing.
// Assistive technology sees it by its role, name and states, and presses it as a click would.
class Pressable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Pressable(QWidget* parent);

    // Whether pressing does anything now; a container without a click handler is just a box.
    virtual bool pressable() const { return true; }
    // Its name for assistive technology when none is set: its text.
    virtual QString pressable_name() const { return text(); }
    // A button, or a check box when it has a position.
    virtual QAccessible::Role pressable_role() const { return isCheckable() ? QAccessible::CheckBox : QAccessible::Button; }
    virtual bool selected() const { return false; }
    // Assistive technology's press, which has no event time.
    void press();

    // A control its node disables is unavailable rather than disabled: it looks and acts disabled (no
    // press, no key, no hover; assistive technology hears it unavailable), yet keeps the keyboard
    // focus and its place in the keyboard's order, which Qt lets no disabled widget do. A click does
    // not focus it, and the page's Tab passes it by.
    void set_available(bool available);
    bool available() const { return available_; }

protected:
    // Shows `label` as it is: an '&' in it marks no shortcut.
    void set_label(const QString& label);
    // Laid out and coloured as a plain widget, for one that holds or paints more than a button: a
    // button's size policy is a fixed height, and its palette roles would colour the texts inside it.
    void lay_out_as_widget();
    // A press begins, made at event time `at` (ms; 0: unknown).
    virtual void pressing(ulong at) { (void)at; }
    // The pointer holds it down, or rests on it; both only while it takes presses.
    bool held() const;
    bool hovered() const;
    // Readies `painter` for the light veil of the pointer: no pen, white at alpha `over` while
    // hovered or `down` while held. False when there is none to draw.
    bool set_veil(QPainter& painter, int over, int down) const;

    bool hitButton(const QPoint& pos) const override {
        return pressable() && available_ && QAbstractButton::hitButton(pos);
    }
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The focus policy of a control that takes presses: Tab only while it is unavailable.
    Qt::FocusPolicy press_focus_policy() const { return available_ ? Qt::StrongFocus : Qt::TabFocus; }

private:
    bool available_ = true;
};

// Whether `widget` takes presses and keys now: enabled, and not a control standing unavailable.
bool takes_presses(const QWidget* widget);

}  // namespace veltrano::ui::qt
