#include "ui/qt/place/scroll_anchors.hpp"

#include "ui/qt/widgets/scroll_column.hpp"

#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

// The content's height for its width, with no room held below it.
int bare_height(const ScrollColumn* column) {
    const QWidget* content = column->content();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(content->width())
                                                    : content->sizeHint().height();
    return height - column->held_below();
}

// The child of the content that holds `widget`.
QWidget* part_holding(const ScrollColumn* column, QWidget* widget) {
    while (widget && widget->parentWidget() != column->content()) widget = widget->parentWidget();
    return widget;
}

}  // namespace

void ScrollAnchors::note(ScrollColumn* column, const std::vector<QWidget*>& controls) {
    Noted noted{column, column->verticalScrollBar()->value(), {}, -1, -1};
    const int view = column->viewport()->height();
    for (QWidget* control : controls) {
        if (!shown_in(column, control)) continue;
        const int top = top_in(column, control);
        const int bottom = top + control->height();
        const int i = static_cast<int>(noted.controls.size());
        noted.controls.emplace_back(control, top);
        const bool seen = bottom > noted.value && top < noted.value + view;
        if (seen && control == user_) noted.user = i;
        // At the column's top, with no control of the user's to keep, what comes above is what the
        // user looks at, as in a browser: nothing is kept in place.
        if (noted.first < 0 && noted.value > 0 && top >= noted.value && bottom <= noted.value + view) noted.first = i;
    }
    noted_.push_back(std::move(noted));
}

void ScrollAnchors::replaced(QWidget* went, QWidget* now) {
    if (user_ == went) user_ = now;
    for (Noted& noted : noted_) {
        for (auto& [control, top] : noted.controls) {
            if (control == went) control = now;
        }
    }
}

bool ScrollAnchors::keep(ScrollColumn* column) {
    const auto it = std::find_if(noted_.begin(), noted_.end(), [column](const Noted& n) { return n.column == column; });
    if (it == noted_.end()) return false;
    const Noted& noted = *it;
    const int n = static_cast<int>(noted.controls.size());
    const auto remains = [&](int i) { return i >= 0 && i < n && shown_in(column, noted.controls[static_cast<std::size_t>(i)].first); };
    // The control itself, else the nearest one that remains, after it first.
    const auto nearest = [&](int i) {
        if (i < 0) return -1;
        for (int d = 0; d < n; ++d) {
            if (remains(i + d)) return i + d;
            if (remains(i - d)) return i - d;
        }
        return -1;
    };
    int pick = nearest(noted.user);
    const bool users = pick >= 0;
    if (!users) pick = nearest(noted.first);
    if (pick < 0) return false;

    const auto& [anchor, was] = noted.controls[static_cast<std::size_t>(pick)];
    const int top = was - noted.value;
    if (users) {
        user_ = anchor;
        hold_in_place(column, anchor, top);
    } else {
        column->verticalScrollBar()->setValue(top_in(column, anchor) - top);
    }
    return true;
}

void ScrollAnchors::hold_in_place(ScrollColumn* column, QWidget* anchor, int top) {
    QWidget* part = part_holding(column, anchor);
    if (!part) return;
    QScrollBar* bar = column->verticalScrollBar();
    // Holding room can show or hide the scroll bar, which can wrap lines anew: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        QWidget* held_before = column->held_before();
        const bool held_above_it = held_before && held_before->y() <= part->y();
        // Where the column would scroll if it held no room above the anchor: short of its top, the
        // room makes up the rest.
        const int bare = top_in(column, anchor) - (held_above_it ? column->held_above() : 0) - top;
        const int value = std::max(bare, 0);
        column->hold(part, std::max(-bare, 0), column->held_below());
        run_pending_layouts();
        const int short_by = value + column->viewport()->height() - bare_height(column);
        column->hold(part, std::max(-bare, 0), std::max(short_by, 0));
        run_pending_layouts();
        bar->setValue(top_in(column, anchor) - top);
        if (top_in(column, anchor) - bar->value() == top) return;
    }
}

}  // namespace veltrano::ui::qt
