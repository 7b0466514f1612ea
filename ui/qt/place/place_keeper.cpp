#include "ui/qt/place/place_keeper.hpp"

#include "ui/qt/widgets/scroll_column.hpp"

#include <QScrollBar>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

void collect_columns(const Mount& mount, std::vector<ScrollColumn*>& out) {
    if (!mount.view) return;
    if (auto* column = dynamic_cast<ScrollColumn*>(mount.view)) out.push_back(column);
    for (const Mount& child : mount.children) collect_columns(child, out);
}

}  // namespace

PlaceKeeper::PlaceKeeper(QWidget* window)
    : window_(window),
      focus_(window, [this](QWidget* went, QWidget* now) { anchors_.replaced(went, now); }),
      news_(window),
      press_watch_(window, [this](QWidget* pressed) {
          // The control the press landed in; a press on the page around the controls leaves the anchor.
          if (QWidget* control = focus_.control_holding(pressed)) anchors_.user_on(control);
      }) {}

void PlaceKeeper::open_turn(const Mount& root) {
    if (turn_open_) return;
    // The renders until the event loop runs again are one change to the user, who sees none of the
    // steps between: scroll positions are worked out from where they were when the turn began.
    turn_open_ = true;
    news_.open_turn();
    std::vector<ScrollColumn*> found;
    collect_columns(root, found);
    for (ScrollColumn* column : found) {
        columns_.push_back(Column{column, column->verticalScrollBar()->value()});
        anchors_.note(column, focus_.controls_in(column));
    }
    QMetaObject::invokeMethod(window_, [this] { close_turn(); }, Qt::QueuedConnection);
}

void PlaceKeeper::close_turn() {
    // The scroll positions need where things stand, which the layouts only know once they ran; they
    // run here, once for all the renders of the turn and before anything paints (painting waits
    // behind every other posted event).
    if (scroll_due_ && root_) {
        rendering_ = true;
        run_pending_layouts();
        restore_scroll(*root_);
        rendering_ = false;
    }
    scroll_due_ = false;
    turn_new_screen_ = false;
    turn_open_ = false;
    columns_.clear();
    anchors_.clear();
    news_.close_turn();
    focus_.forget_moves();
}

void PlaceKeeper::before(const Mount& root) {
    rendering_ = true;
    root_ = &root;
    open_turn(root);
    focus_.before();
}

void PlaceKeeper::after(const Mount& root, bool changed, const std::vector<Announced>& announced) {
    if (changed || new_screen_) news_.rendered(announced);
    focus_.after(root, changed, new_screen_);
    if (changed || new_screen_) {
        turn_new_screen_ = turn_new_screen_ || new_screen_;
        scroll_due_ = true;
    }
    new_screen_ = false;
    rendering_ = false;
}

void PlaceKeeper::restore_scroll(const Mount& root) {
    std::vector<ScrollColumn*> found;
    collect_columns(root, found);
    QWidget* focused = window_->focusWidget();
    news_.tell();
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
        if (shown_in(column, focused) && focused == focus_.moved_to()) {
            // A control the focus went to comes into view, but hides no banner the user is reading.
            QRect wanted = box_in(column, focused);
            bool fits = true;
            for (const Announced& banner : news_.banners()) {
                if (!shown_in(column, banner.widget)) continue;
                const QRect box = box_in(column, banner.widget);
                if (box.top() < value || box.bottom() >= value + view) continue;
                wanted = wanted.united(box);
                fits = fits && wanted.height() + 2 * kRevealMargin < view;
            }
            if (fits) value = value_showing(value, wanted, view);
        }
        for (const QPointer<QWidget>& banner : news_.appeared()) {
            if (anchored || !shown_in(column, banner)) continue;
            value = value_showing(value, box_in(column, banner), view);
            break;
        }
        if (bar->value() != value) bar->setValue(value);
    }
}

void PlaceKeeper::step_focus(bool forward) {
    if (!rendering_) focus_.step(forward);
}

void PlaceKeeper::focus_changed(QWidget* now) {
    if (rendering_ || !now) return;
    if (focus_.is_control(now)) anchors_.user_on(now);
}

}  // namespace veltrano::ui::qt
