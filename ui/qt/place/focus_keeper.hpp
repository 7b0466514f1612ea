#pragma once
// The keyboard focus across renders, and the keyboard's walk through the controls (Tab and
// Shift+Tab) in tree order, which is the order they stand on screen.
//
// After a render the focused control keeps the focus while it is still there, also when it became
// unavailable (a button waiting for its request). When it went, the control standing in its place
// takes it, unavailable or not, else the nearest one in the same part of the window (the scrolled
// content, or what lies outside it). When only a disabled control stands there, the focus stays at
// the place (the column, else the window), out of sight, and Tab goes on from it. A new screen
// starts with the focus at the top of its content, unless it was in the navigation.

#include "ui/qt/widgets/mount.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace veltrano::ui::qt {

class FocusKeeper {
public:
    // `replaced(went, now)`: the render gave the focus to `now`, which stands in the place of `went`,
    // the control the user was on.
    FocusKeeper(QWidget* window, std::function<void(QWidget* went, QWidget* now)> replaced);

    // Before a render: where the focus is.
    void before();
    // After it: the keyboard's order anew when `changed`, and the focus where it belongs.
    void after(const Mount& root, bool changed, bool new_screen);
    // Tab (forward) or Shift+Tab: the next control in tree order that takes the focus, round the end.
    void step(bool forward);

    // The widgets that may hold the focus, in tree order (a scrolled column counts as a place).
    const std::vector<QPointer<QWidget>>& chain() const { return chain_; }
    // The controls of the keyboard's order that stand in `column`, in that order.
    std::vector<QWidget*> controls_in(const QWidget* column) const;
    // Whether `widget` is a control of the keyboard's order (not a place).
    bool is_control(const QWidget* widget) const;
    // The control among `chain()` that holds `widget`, or nullptr when it lies on the page around them.
    QWidget* control_holding(QWidget* widget) const;
    // The scrolled column `widget` stands in, or nullptr.
    QWidget* region_of(const QWidget* widget) const;
    // The control a render gave the focus to since the last forget_moves(), or nullptr.
    QWidget* moved_to() const { return moved_to_; }
    void forget_moves() { moved_to_ = nullptr; }

private:
    void restore(bool new_screen);
    // The focus goes to `place` (a column, or a control that stays), else to the window.
    void put(QWidget* place);
    // The focus goes to `widget` by the render's hand. `went`: the control the user was on, which
    // `widget` now stands in the place of.
    void take(QWidget* widget, QWidget* went);
    // What stands between `after` and `before` in `region` takes the focus; when only a disabled
    // control does, the place itself (the column, else the window); when nothing does, the nearest
    // control after the place (else before it).
    void settle_at(QWidget* region, QWidget* after, QWidget* before, QWidget* went);
    int index_of(const QWidget* widget) const;

    QWidget* window_;
    std::function<void(QWidget*, QWidget*)> replaced_;
    std::vector<QPointer<QWidget>> chain_;
    QPointer<QWidget> moved_to_;

    // This render: the keyboard order and the focus before it. Widgets a render lets go are deleted
    // later, never during it, so a plain pointer holds for the render.
    std::vector<QPointer<QWidget>> old_chain_;
    QWidget* focus_ = nullptr;
    // Where the focused control stood before the render: a control put aside leaves its part.
    QWidget* focus_region_ = nullptr;
};

}  // namespace veltrano::ui::qt
