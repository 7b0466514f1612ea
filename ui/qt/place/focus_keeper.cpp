#include "ui/qt/place/focus_keeper.hpp"

#include "ui/qt/widgets/keyboard_focus.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/scroll_column.hpp"

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

// A control that can hold the keyboard focus, available or not.
bool holds_focus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// A stop of the keyboard's walk.
bool takes_focus(const QWidget* widget) { return holds_focus(widget) && takes_presses(widget); }

const ScrollColumn* as_column(const QWidget* widget) { return qobject_cast<const ScrollColumn*>(widget); }

}  // namespace

FocusKeeper::FocusKeeper(QWidget* window, std::function<void(QWidget*, QWidget*)> replaced)
    : window_(window), replaced_(std::move(replaced)) {}

int FocusKeeper::index_of(const QWidget* widget) const {
    if (!widget) return -1;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] == widget) return static_cast<int>(i);
    }
    return -1;
}

bool FocusKeeper::is_control(const QWidget* widget) const { return index_of(widget) >= 0 && !as_column(widget); }

std::vector<QWidget*> FocusKeeper::controls_in(const QWidget* column) const {
    std::vector<QWidget*> controls;
    for (const QPointer<QWidget>& widget : chain_) {
        if (widget && !as_column(widget) && region_of(widget) == column) controls.push_back(widget);
    }
    return controls;
}

QWidget* FocusKeeper::control_holding(QWidget* widget) const {
    for (QWidget* up = widget; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return nullptr;
        if (index_of(up) >= 0) return up;
    }
    return nullptr;
}

QWidget* FocusKeeper::region_of(const QWidget* widget) const {
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return up;
    }
    return nullptr;
}

void FocusKeeper::before() {
    // The window's own focus, which it keeps while another window is active.
    focus_ = window_->focusWidget();
    focus_region_ = focus_ ? region_of(focus_) : nullptr;
}

void FocusKeeper::after(const Mount& root, bool changed, bool new_screen) {
    if (changed || chain_.empty()) {
        old_chain_ = std::move(chain_);
        std::vector<QWidget*> widgets;
        collect_focus_chain(root, widgets);
        chain_.assign(widgets.begin(), widgets.end());
    }
    // The focus cannot wait: it must not stay on a widget that went.
    if (changed || new_screen) restore(new_screen);
    old_chain_.clear();
    focus_ = nullptr;
    focus_region_ = nullptr;
}

void FocusKeeper::put(QWidget* place) {
    QWidget* target = place && place->isVisible() ? place : window_;
    if (window_->focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

void FocusKeeper::take(QWidget* widget, QWidget* went) {
    moved_to_ = widget;
    // The control in the place of the one the user was on is the one they are on now.
    if (went && replaced_) replaced_(went, widget);
    if (window_->focusWidget() != widget) widget->setFocus(Qt::OtherFocusReason);
}

void FocusKeeper::settle_at(QWidget* region, QWidget* after, QWidget* before, QWidget* went) {
    // A bound that is no longer in the keyboard order no longer marks the place.
    if (after && index_of(after) < 0) after = nullptr;
    if (before && index_of(before) < 0) before = nullptr;
    // What stands there now takes the focus, unavailable or not (the same action, now running).
    const int n = static_cast<int>(chain_.size());
    const int from = after ? index_of(after) + 1 : region ? index_of(region) + 1 : 0;
    const int to = before ? index_of(before) : n;
    bool any_there = false;
    for (int i = std::max(from, 0); i < to && i < n; ++i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (!widget || region_of(widget) != region || as_column(widget)) continue;
        any_there = true;
        if (holds_focus(widget)) return take(widget, went);
    }
    // Only a disabled control stands there: the focus stays at the place, and Tab goes on from it.
    if (any_there) return put(region);
    // Nothing stands there any more: the nearest control after the place, else before it.
    for (int i = before ? index_of(before) : n; i < n; ++i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (region_of(widget) == region && takes_focus(widget)) return take(widget, nullptr);
    }
    for (int i = after ? index_of(after) : -1; i >= 0; --i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (region_of(widget) == region && takes_focus(widget)) return take(widget, nullptr);
    }
    put(region);
}

void FocusKeeper::restore(bool new_screen) {
    QWidget* focused = focus_;
    if (!focused) return;
    if (new_screen) {
        // A new screen: the focus stays in the navigation, or starts over at the top of the content.
        if (QWidget* region = as_column(focused) ? focused : region_of(focused)) {
            put(region);
        } else if (holds_focus(focused)) {
            put(focused);
        }
        return;
    }
    if (focused == window_ || as_column(focused)) {
        if (focused->isVisible()) put(focused);
        return;
    }
    if (index_of(focused) >= 0 && holds_focus(focused)) {
        // Hiding a widget for a move to another parent takes its focus away; it comes back.
        put(focused);
        return;
    }

    // The control went, or can no longer hold the focus: the place it stood in, between the nearest
    // controls around it that are still there.
    QWidget* region = focus_region_;
    const auto was = std::find(old_chain_.begin(), old_chain_.end(), focused);
    QWidget* after = nullptr;
    QWidget* before = nullptr;
    if (was != old_chain_.end()) {
        for (auto it = std::make_reverse_iterator(was); it != old_chain_.rend() && !after; ++it) {
            if (*it && index_of(*it) >= 0 && region_of(*it) == region && !as_column(*it)) after = *it;
        }
        for (auto it = was + 1; it != old_chain_.end() && !before; ++it) {
            if (*it && index_of(*it) >= 0 && region_of(*it) == region && !as_column(*it)) before = *it;
        }
    }
    settle_at(region, after, before, index_of(focused) < 0 ? focused : nullptr);
}

void FocusKeeper::step(bool forward) {
    const int n = static_cast<int>(chain_.size());
    if (n == 0) return;
    // From the focused control, or from inside one that holds others (a dropdown's box); from a
    // column or the window, Tab goes on from that place.
    int position = -1;
    for (QWidget* up = window_->focusWidget(); position < 0 && up && up != window_; up = up->parentWidget()) {
        position = index_of(up);
    }
    const bool at_place = position < 0 || as_column(chain_[static_cast<std::size_t>(position)]);
    for (int step = 1; step <= n; ++step) {
        const int raw = forward ? position + step : at_place ? position - step + 1 : position - step;
        const int i = ((raw % n) + n) % n;
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (takes_focus(widget)) {
            focus_from_keyboard(widget, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace veltrano::ui::qt
