#pragma once
// Assistive technologies see the painted controls (buttons, clickable containers, navigation items,
// the switch) as what they are, and can press them.

#include <QAccessible>
#include <QString>

#include <optional>

class QWidget;

namespace veltrano::ui::qt {

class Pressable {
public:
    virtual ~Pressable() = default;
    // Whether pressing does anything now; a container without a click handler is just a box.
    virtual bool pressable() const = 0;
    virtual void press() = 0;
    virtual QAccessible::Role pressable_role() const { return QAccessible::Button; }
    virtual QString pressable_name() const = 0;
    // A toggle reports its position; plain buttons have none.
    virtual std::optional<bool> toggle_state() const { return std::nullopt; }
    virtual bool selected() const { return false; }
};

// Installs the interface factory for Pressable widgets; safe to call more than once.
void install_accessibility();

// The texts shown inside `widget`, in layout order, joined by blanks.
QString texts_inside(const QWidget* widget);

}  // namespace veltrano::ui::qt
