#include "ui/qt/place/place_keeper.hpp"

#include "ui/qt/place/press_watch.hpp"
#include "ui/qt/widgets/accessibility.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/scroll_column.hpp"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

// A control that can hold the keyboard focus, available or not.
bool holds_focus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// A stop of the keyboard's walk.
bool takes_focus(const QWidget* widget) { return holds_focus(widget) && takes_presses(widget); }

ScrollColumn* as_column(QWidget* widget) { return qobject_cast<ScrollColumn*>(widget); }

void collect_columns(const Mount& mount, std::vector<ScrollColumn*>& out) {
    if (!mount.view) return;
    if (auto* column = dynamic_cast<ScrollColumn*>(mount.view)) out.push_back(column);
    for (const Mount& child : mount.children) collect_columns(child, out);
}

}  // namespace

PlaceKeeper::PlaceKeeper(QWidget* window)
    : window_(window), press_watch_(std::make_unique<PressWatch>(window, [this](QWidget* w) { pressed(w); })) {}

PlaceKeeper::~PlaceKeeper() = default;

void PlaceKeeper::pressed(QWidget* widget) {
    // The control the press landed in; a press on the page around the controls leaves the anchor.
    for (QWidget* up = widget; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return;
        if (index_of(up) >= 0) {
            anchors_.user_on(up);
            return;
        }
    }
}

int PlaceKeeper::index_of(const QWidget* widget) const {
    if (!widget) return -1;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] == widget) return static_cast<int>(i);
    }
    return -1;
}

QWidget* PlaceKeeper::region_of(const QWidget* widget) const {
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return up;
    }
    return nullptr;
}

void PlaceKeeper::rebuild_chain(const Mount& root) {
    std::vector<QWidget*> widgets;
    collect_focus_chain(root, widgets);
    chain_.assign(widgets.begin(), widgets.end());
}

PlaceKeeper::Said PlaceKeeper::said_by(const Announced& banner) {
    const QWidget* parent = banner.widget->parentWidget();
    const int place = parent && parent->layout() ? parent->layout()->indexOf(banner.widget.data()) : -1;
    return Said{parent, place, banner.words};
}

void PlaceKeeper::open_turn(const Mount& root) {
    if (turn_open_) return;
    // The renders until the event loop runs again are one change to the user, who sees none of the
    // steps between: scroll positions are worked out from where they were when the turn began, and a
    // banner is news when, at the turn's end, it says something that did not stand at its place at the
    // turn's start (a notice taken away and put back with the same words within the turn is not).
    turn_open_ = true;
    turn_focus_ = window_->focusWidget();
    std::erase_if(banners_, [this](const Announced& b) { return !b.widget || !b.widget->isVisibleTo(window_); });
    for (const Announced& banner : banners_) turn_banners_.push_back(said_by(banner));
    std::vector<ScrollColumn*> found;
    collect_columns(root, found);
    for (ScrollColumn* column : found) {
        columns_.push_back(Column{column, column->verticalScrollBar()->value()});
        std::vector<QWidget*> controls;
        for (const QPointer<QWidget>& widget : chain_) {
            if (widget && !as_column(widget) && region_of(widget) == column) controls.push_back(widget);
        }
        anchors_.note(column, controls);
    }
    QMetaObject::invokeMethod(window_, [this] { close_turn(); }, Qt::QueuedConnection);
}

void PlaceKeeper::close_turn() {
    // The scroll positions need where things stand, which the layouts only know once they ran; they
    // run here, once for all the renders of the turn and before anything paints (painting waits
    // behind every other posted event).
    if (scroll_due_ && root_) {
        rendering_ = true;
        for (int pass = 0; pass < 16; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        restore_scroll(*root_);
        rendering_ = false;
    }
    scroll_due_ = false;
    turn_new_screen_ = false;
    turn_open_ = false;
    turn_focus_ = nullptr;
    turn_banners_.clear();
    columns_.clear();
    anchors_.clear();
    appeared_.clear();
    moved_to_ = nullptr;
}

void PlaceKeeper::before(const Mount& root) {
    rendering_ = true;
    root_ = &root;
    open_turn(root);
    // The window's own focus, which it keeps while another window is active.
    focus_ = window_->focusWidget();
    focus_region_ = focus_ ? region_of(focus_) : nullptr;
}

void PlaceKeeper::after(const Mount& root, bool changed, const std::vector<Announced>& announced) {
    if (changed || chain_.empty()) {
        old_chain_ = std::move(chain_);
        rebuild_chain(root);
    }
    if (changed || new_screen_) {
        banners_ = announced;
        // What a banner says, where it stands, against the turn's start: news is what is not there.
        appeared_.clear();
        for (const Announced& banner : banners_) {
            if (!banner.widget || !banner.widget->isVisibleTo(window_)) continue;
            if (std::find(turn_banners_.begin(), turn_banners_.end(), said_by(banner)) == turn_banners_.end()) {
                appeared_.push_back(banner.widget);
            }
        }
        // The focus cannot wait: it must not stay on a widget that went.
        restore_focus();
        turn_new_screen_ = turn_new_screen_ || new_screen_;
        scroll_due_ = true;
    }
    new_screen_ = false;
    old_chain_.clear();
    focus_ = nullptr;
    focus_region_ = nullptr;
    rendering_ = false;
}

void PlaceKeeper::put(QWidget* place) {
    QWidget* target = place && place->isVisible() ? place : window_;
    if (window_->focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

void PlaceKeeper::take(QWidget* widget, QWidget* went) {
    moved_to_ = widget;
    // The control in the place of the one the user was on is the one they are on now.
    if (went) anchors_.replaced(went, widget);
    if (window_->focusWidget() != widget) widget->setFocus(Qt::OtherFocusReason);
}

void PlaceKeeper::settle_at(QWidget* region, QWidget* after, QWidget* before, QWidget* went) {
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

void PlaceKeeper::restore_focus() {
    QWidget* focused = focus_;
    if (!focused) return;
    if (new_screen_) {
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

void PlaceKeeper::restore_scroll(const Mount& root) {
    std::vector<ScrollColumn*> found;
    collect_columns(root, found);
    QWidget* focused = window_->focusWidget();
    // News is told to assistive technology wherever it stands.
    if (!appeared_.empty()) told_.clear();
    for (const QPointer<QWidget>& banner : appeared_) {
        if (!banner) continue;
        announce(banner);
        told_.push_back(banner);
    }
    for (ScrollColumn* column : found) {
        if (!column->isVisible()) continue;
        QScrollBar* bar = column->verticalScrollBar();
        if (turn_new_screen_) {
            column->hold(nullptr, 0, 0);
            bar->setValue(0);
            continue;
        }
        auto c = std::find_if(columns_.begin(), columns_.end(), [column](const Column& k) { return k.column == column; });
        if (c == columns_.end()) continue;
        const int view = column->viewport()->height();
        // The place wins over the news: with a control to keep in place, the news waits where it is.
        const bool anchored = anchors_.keep(column);
        int value = anchored ? bar->value() : c->value;
        if (shown_in(column, focused) && focused == moved_to_) {
            // A control the focus went to comes into view, but hides no banner the user is reading.
            QRect wanted = box_in(column, focused);
            bool fits = true;
            for (const Announced& banner : banners_) {
                if (!shown_in(column, banner.widget)) continue;
                const QRect box = box_in(column, banner.widget);
                if (box.top() < value || box.bottom() >= value + view) continue;
                wanted = wanted.united(box);
                fits = fits && wanted.height() + 2 * kRevealMargin < view;
            }
            if (fits) value = value_showing(value, wanted, view);
        }
        for (const QPointer<QWidget>& banner : appeared_) {
            if (anchored || !shown_in(column, banner)) continue;
            value = value_showing(value, box_in(column, banner), view);
            break;
        }
        if (bar->value() != value) bar->setValue(value);
    }
}

void PlaceKeeper::step_focus(bool forward) {
    if (rendering_) return;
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

void PlaceKeeper::focus_changed(QWidget* now) {
    if (rendering_ || !now) return;
    if (index_of(now) >= 0 && !as_column(now)) anchors_.user_on(now);
}

}  // namespace veltrano::ui::qt
