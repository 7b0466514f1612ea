#include "view_state.hpp"

#include "accessibility.hpp"
#include "containers.hpp"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace veltrano::ui::qt {

namespace {

// Room left around what is scrolled into view.
constexpr int kMargin = 16;

bool takes_focus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

ScrollColumn* as_column(QWidget* widget) { return qobject_cast<ScrollColumn*>(widget); }

// Where `widget` is in the column's content.
QRect box_in(const ScrollColumn* column, const QWidget* widget) { return {QPoint(0, top_in(column, widget)), widget->size()}; }

// `value` when it shows `box` whole; else the nearest value that does, with a margin, or that shows its
// top when it is taller than the view.
int showing(int value, const QRect& box, int view) {
    if (box.top() >= value && box.bottom() < value + view) return value;
    if (box.height() + 2 * kMargin >= view) return box.top() - kMargin;
    return std::clamp(value, box.bottom() + 1 + kMargin - view, box.top() - kMargin);
}

void collect_columns(const Mount& mount, std::vector<ScrollColumn*>& out) {
    if (!mount.view) return;
    if (auto* column = dynamic_cast<ScrollColumn*>(mount.view)) out.push_back(column);
    for (const Mount& child : mount.children) collect_columns(child, out);
}

// Tells of every press of the pointer in the window.
class PressWatch final : public QObject {
public:
    PressWatch(QWidget* window, std::function<void(QWidget*)> pressed) : window_(window), pressed_(std::move(pressed)) {
        qApp->installEventFilter(this);
    }
    ~PressWatch() override {
        if (qApp) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (window_ && widget && widget->window() == window_) pressed_(widget);
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void(QWidget*)> pressed_;
};

}  // namespace

void focus_from_keyboard(QWidget* widget, Qt::FocusReason reason) {
    // The ring shows once the keyboard moved the focus.
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(reason);
    reveal(widget);
}

void reveal(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* column = as_column(up)) {
            QScrollBar* bar = column->verticalScrollBar();
            bar->setValue(showing(bar->value(), box_in(column, widget), column->viewport()->height()));
            return;
        }
    }
}

ViewState::ViewState(QWidget* window)
    : window_(window), press_watch_(std::make_unique<PressWatch>(window, [this](QWidget* w) { pressed(w); })) {}

ViewState::~ViewState() = default;

void ViewState::pressed(QWidget* widget) {
    // The control the press landed in; a press on the page around the controls leaves the anchor.
    for (QWidget* up = widget; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return;
        if (index_of(up) >= 0) {
            anchors_.user_on(up);
            return;
        }
    }
}

int ViewState::index_of(const QWidget* widget) const {
    if (!widget) return -1;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] == widget) return static_cast<int>(i);
    }
    return -1;
}

QWidget* ViewState::region_of(const QWidget* widget) const {
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && up != window_; up = up->parentWidget()) {
        if (as_column(up)) return up;
    }
    return nullptr;
}

void ViewState::rebuild_chain(const Mount& root) {
    std::vector<QWidget*> widgets;
    collect_focus_chain(root, widgets);
    chain_.assign(widgets.begin(), widgets.end());
}

ViewState::Said ViewState::said_by(const Announced& banner) {
    const QWidget* parent = banner.widget->parentWidget();
    const int place = parent && parent->layout() ? parent->layout()->indexOf(banner.widget.data()) : -1;
    return Said{parent, place, banner.words};
}

void ViewState::open_turn(const Mount& root) {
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

void ViewState::close_turn() {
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

void ViewState::before(const Mount& root) {
    rendering_ = true;
    root_ = &root;
    open_turn(root);
    // The window's own focus, which it keeps while another window is active.
    focus_ = window_->focusWidget();
    focus_region_ = focus_ ? region_of(focus_) : nullptr;
}

void ViewState::after(const Mount& root, bool changed, const std::vector<Announced>& announced) {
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

void ViewState::rest(QWidget* region, QWidget* after, QWidget* before) {
    QWidget* target = region && region->isVisible() ? region : window_;
    rest_ = Rest{target, after, before, after != nullptr, before != nullptr, true, {}, {}};
    const int n = static_cast<int>(chain_.size());
    const auto in_place = [&](QWidget* w) { return w && region_of(w) == region && !as_column(w); };
    for (int i = after ? index_of(after) : -1; i >= 0; --i) {
        if (in_place(chain_[static_cast<std::size_t>(i)])) rest_.afters.push_back(chain_[static_cast<std::size_t>(i)]);
    }
    for (int i = before ? index_of(before) : n; i >= 0 && i < n; ++i) {
        if (in_place(chain_[static_cast<std::size_t>(i)])) rest_.befores.push_back(chain_[static_cast<std::size_t>(i)]);
    }
    if (window_->focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

void ViewState::take(QWidget* widget) {
    rest_ = {};
    moved_to_ = widget;
    if (window_->focusWidget() != widget) widget->setFocus(Qt::OtherFocusReason);
}

void ViewState::settle_at(QWidget* region, QWidget* after, QWidget* before) {
    // A bound that is no longer in the keyboard order no longer marks the place.
    if (after && index_of(after) < 0) after = nullptr;
    if (before && index_of(before) < 0) before = nullptr;
    bool any_there = false;
    if (QWidget* stop = stop_between(region, after, before, &any_there)) {
        take(stop);
        return;
    }
    if (any_there) {
        // Only a disabled control stands there, a button waiting for its request: wait for it.
        rest(region, after, before);
        return;
    }
    // Nothing stands there any more: the nearest control after the place, else before it.
    const int n = static_cast<int>(chain_.size());
    for (int i = before ? index_of(before) : n; i < n; ++i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (region_of(widget) == region && takes_focus(widget)) return take(widget);
    }
    for (int i = after ? index_of(after) : -1; i >= 0; --i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (region_of(widget) == region && takes_focus(widget)) return take(widget);
    }
    rest(region, after, before);
}

QWidget* ViewState::stop_between(QWidget* region, QWidget* after, QWidget* before, bool* any_there) const {
    *any_there = false;
    const int from = after ? index_of(after) + 1 : region ? index_of(region) + 1 : 0;
    const int to = before ? index_of(before) : static_cast<int>(chain_.size());
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(chain_.size()); ++i) {
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (!widget || region_of(widget) != region || as_column(widget)) continue;
        *any_there = true;
        if (takes_focus(widget)) return widget;
    }
    return nullptr;
}

void ViewState::restore_focus() {
    QWidget* focused = focus_;
    if (new_screen_) {
        // A new screen: the focus stays in the navigation, or starts over at the top of the content.
        rest_ = {};
        if (!focused) return;
        QWidget* region = as_column(focused) ? focused : region_of(focused);
        if (region) {
            rest(region, nullptr, nullptr);
        } else if (takes_focus(focused) && window_->focusWidget() != focused) {
            focused->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (rest_.active && (!focused || focused == rest_.target)) {
        // Waiting where a control was. A bound of that place that went, or left the keyboard's order,
        // gives way to the next control on its side. With one side gone (the controls after the
        // place made anew, as when a panel above them went) the place is next to the other side;
        // with both gone it is unknown.
        const auto nearest = [this](const std::vector<QPointer<QWidget>>& side) -> QWidget* {
            for (const QPointer<QWidget>& w : side) {
                if (w && index_of(w) >= 0) return w;
            }
            return nullptr;
        };
        QWidget* region = rest_.target == window_ ? nullptr : rest_.target.data();
        QWidget* after = nearest(rest_.afters);
        QWidget* before = nearest(rest_.befores);
        const bool after_lost = rest_.has_after && !after;
        const bool before_lost = rest_.has_before && !before;
        if (after_lost && before_lost) {
            if (rest_.target && window_->focusWidget() != rest_.target) rest_.target->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (after_lost) {
            // Just before `before`: the control in front of it bounds the place.
            for (int i = index_of(before) - 1; i >= 0 && !after; --i) {
                QWidget* w = chain_[static_cast<std::size_t>(i)];
                if (w && region_of(w) == region && !as_column(w)) after = w;
            }
        }
        settle_at(region, after, before);
        return;
    }
    if (!focused) return;
    if (focused == window_ || as_column(focused)) {
        if (focused->isVisible() && window_->focusWidget() != focused) focused->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (index_of(focused) >= 0 && takes_focus(focused)) {
        // Hiding a widget for a move to another parent takes its focus away; it comes back.
        if (window_->focusWidget() != focused) focused->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The control went, or can no longer take the focus: the place it stood in, between the nearest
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
    settle_at(region, after, before);
}

void ViewState::restore_scroll(const Mount& root) {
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
                fits = fits && wanted.height() + 2 * kMargin < view;
            }
            if (fits) value = showing(value, wanted, view);
        }
        for (const QPointer<QWidget>& banner : appeared_) {
            if (anchored || !shown_in(column, banner)) continue;
            value = showing(value, box_in(column, banner), view);
            break;
        }
        if (bar->value() != value) bar->setValue(value);
    }
}

void ViewState::step_focus(bool forward) {
    if (rendering_) return;
    const int n = static_cast<int>(chain_.size());
    if (n == 0) return;
    QWidget* from = window_->focusWidget();
    // Tab goes on from a place: the focus resting where a control was, or on a column or the window.
    bool at_place = false;
    int position = -1;
    if (rest_.active && from == rest_.target) {
        at_place = true;
        position = rest_.after ? index_of(rest_.after) : index_of(rest_.target);
    } else {
        position = index_of(from);
        // Inside a control that holds others (a dropdown's box): the control's own place.
        for (QWidget* up = from; position < 0 && up && up != window_; up = up->parentWidget()) position = index_of(up);
        at_place = position < 0 || as_column(chain_[static_cast<std::size_t>(position)]);
    }
    for (int step = 1; step <= n; ++step) {
        const int raw = forward ? position + step : at_place ? position - step + 1 : position - step;
        const int i = ((raw % n) + n) % n;
        QWidget* widget = chain_[static_cast<std::size_t>(i)];
        if (takes_focus(widget)) {
            rest_ = {};
            focus_from_keyboard(widget, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void ViewState::focus_changed(QWidget* now) {
    if (rendering_ || !now) return;
    if (index_of(now) >= 0 && !as_column(now)) anchors_.user_on(now);
    if (rest_.active && now != rest_.target) rest_ = {};
}

}  // namespace veltrano::ui::qt
