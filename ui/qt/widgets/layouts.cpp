/*
 * Places items in lines stacked downwards and answers Qt's size questions with the same pass.
 * `arrange` asks the subclass's `lines_for` which items share a line and for each one's x and
 * width, counted from the left edge inside the margins; it then works out the line heights and, if
 * told to, sets the geometries. `heightForWidth` runs that pass without placing and keeps the
 * answer for the last width, so a change to the entries, spacings or alignment must go through
 * `invalidate`.
 */
#include "ui/qt/widgets/layouts.hpp"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace veltrano::ui::qt {

// Each limit belongs to the wider class: 768 is md, 767 still sm.
Breakpoint breakpoint_for(int width) {
    if (width >= 1200) return Breakpoint::xl;
    if (width >= 992) return Breakpoint::lg;
    if (width >= 768) return Breakpoint::md;
    if (width >= 576) return Breakpoint::sm;
    return Breakpoint::xs;
}

int span_at(const std::map<Breakpoint, int>& spans, Breakpoint bp) {
    // Walking down needs the enumerators to run from the narrowest at 0 upwards. With spans {xs:
    // 12, md: 6}, lg finds nothing of its own and takes 6 from md, while sm falls to 12.
    for (int b = static_cast<int>(bp); b >= 0; --b) {
        const auto found = spans.find(static_cast<Breakpoint>(b));
        if (found != spans.end()) return std::clamp(found->second, 0, 12);
    }
    return 12;
}

// Deletes the layout items only; a QWidgetItem does not own its widget.
WrappingLayout::~WrappingLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrappingLayout::insert_widget(int index, QWidget* widget) {
    // Comes before the new entry is made: Qt first takes an already managed widget out of its old
    // layout. That may be this one, so the index is clamped only afterwards.
    addChildWidget(widget);
    index = std::clamp(index, 0, count());
    entries_.insert(entries_.begin() + index, Entry{new QWidgetItem(widget), {}});
    invalidate();
}

void WrappingLayout::set_spacings(int spacing, int run_spacing) {
    if (spacing == spacing_ && run_spacing == run_spacing_) return;
    spacing_ = spacing;
    run_spacing_ = run_spacing;
    invalidate();
}

void WrappingLayout::set_line_alignment(Align align) {
    if (align == align_) return;
    align_ = align;
    invalidate();
}

// The pointer leads into the vector and holds only until the next insertion or removal.
WrappingLayout::Entry* WrappingLayout::entry_for(QWidget* widget) {
    for (Entry& entry : entries_) {
        if (entry.item->widget() == widget) return &entry;
    }
    return nullptr;
}

// A widget without an entry is ignored, so it has to be inserted before its spans are set.
void WrappingLayout::set_spans(QWidget* widget, const std::map<Breakpoint, int>& spans) {
    Entry* entry = entry_for(widget);
    if (!entry || entry->spans == spans) return;
    entry->spans = spans;
    invalidate();
}

void WrappingLayout::set_expand(QWidget* widget, bool expand) {
    Entry* entry = entry_for(widget);
    if (!entry || entry->expand == expand) return;
    entry->expand = expand;
    invalidate();
}

// The layout owns the item from here on and deletes it in the destructor.
void WrappingLayout::addItem(QLayoutItem* item) {
    entries_.push_back(Entry{item, {}});
    invalidate();
}

// Null past the end is how Qt's own walks over a layout know to stop.
QLayoutItem* WrappingLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item : nullptr;
}

// Ownership passes to the caller, and the entry's spans and expand flag are lost.
QLayoutItem* WrappingLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

void WrappingLayout::invalidate() {
    cached_width_ = -1;
    QLayout::invalidate();
}

int WrappingLayout::heightForWidth(int width) const {
    if (width != cached_width_) {
        cached_height_ = arrange(QRect(0, 0, width, 0), false);
        cached_width_ = width;
    }
    return cached_height_;
}

QSize WrappingLayout::sizeHint() const {
    // Preferred: everything on one line.
    int width = 0;
    int shown = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        width += entry.item->sizeHint().width();
        ++shown;
    }
    // Gaps lie between shown items only: three of width 100 with spacing 8 need 316. The `max`
    // keeps an empty layout from getting a negative gap.
    width += std::max(0, shown - 1) * spacing_;
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize WrappingLayout::minimumSize() const {
    // At its narrowest every item stands on a line of its own.
    int width = 0;
    for (const Entry& entry : entries_) {
        if (!entry.item->isEmpty()) width = std::max(width, entry.item->minimumSize().width());
    }
    const QMargins m = contentsMargins();
    // The height is just the margins, since the real one depends on the width and comes from
    // `heightForWidth`.
    return {width + m.left() + m.right(), m.top() + m.bottom()};
}

void WrappingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingLayout::item_height(const QLayoutItem* item, int width) const {
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    // The inner `max` covers an item whose maximum is below its minimum; `std::clamp` is undefined
    // when its bounds are reversed.
    return std::clamp(height, item->minimumSize().height(), std::max(item->minimumSize().height(), item->maximumSize().height()));
}

int WrappingLayout::arrange(const QRect& rect, bool place) const {
    const QRect content = rect.marginsRemoved(contentsMargins());
    std::vector<Place> places(entries_.size());
    const std::vector<std::vector<int>> lines = lines_for(content.width(), places);

    if (place) {
        // Items on no line (hidden, or spanning no columns) take no room.
        std::vector<bool> on_line(entries_.size(), false);
        for (const auto& line : lines) {
            for (int i : line) on_line[static_cast<std::size_t>(i)] = true;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // An item whose span drops to 0 at a new width would otherwise keep its old rectangle
            // among the others.
            if (!on_line[i]) entries_[i].item->setGeometry(QRect(content.topLeft(), QSize(0, 0)));
        }
    }

    int y = content.top();
    std::vector<int> heights;
    for (const auto& line : lines) {
        heights.clear();
        int line_height = 0;
        for (int i : line) {
            // Heights come after widths, because a wrapping text's height follows from the width
            // its line gave it.
            const int h = item_height(entries_[static_cast<std::size_t>(i)].item, places[static_cast<std::size_t>(i)].width);
            heights.push_back(h);
            line_height = std::max(line_height, h);
        }
        if (place) {
            for (std::size_t k = 0; k < line.size(); ++k) {
                const auto i = static_cast<std::size_t>(line[k]);
                const int free = line_height - heights[k];
                const int top = y + (align_ == Align::center ? free / 2 : align_ == Align::end ? free : 0);
                entries_[i].item->setGeometry(QRect(content.left() + places[i].x, top, places[i].width, heights[k]));
            }
        }
        y += line_height + run_spacing_;
    }
    // The loop adds a gap after every line, so the last is taken back: lines of 30 and 20 with run
    // spacing 10 make 60.
    if (!lines.empty()) y -= run_spacing_;
    const QMargins m = contentsMargins();
    return y - content.top() + m.top() + m.bottom();
}

std::vector<std::vector<int>> FlowLayout::lines_for(int width, std::vector<Place>& places) const {
    std::vector<std::vector<int>> lines;
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem* item = entries_[static_cast<std::size_t>(i)].item;
        if (item->isEmpty()) continue;
        // Capped at the line's width, so an item that is too wide gets a full line instead of
        // running over.
        int w = std::min(std::max(item->sizeHint().width(), item->minimumSize().width()), std::max(width, 0));
        if (!lines.empty() && x > 0 && x + w > width) {
            // A text that wraps stays beside what comes before it when a fair part of the line is left.
            const int left = width - x;
            // At width 600 the limit is 240: an item wanting 500 after x = 300 is narrowed to the
            // 300 left, but after x = 400 it moves to a new line. Only items that can grow taller
            // are narrowed.
            if (item->hasHeightForWidth() && left >= std::max(120, width * 2 / 5)) w = left;
        }
        if (lines.empty() || (x > 0 && x + w > width)) {
            lines.emplace_back();
            x = 0;
        }
        places[static_cast<std::size_t>(i)] = {x, w};
        lines.back().push_back(i);
        // x already includes the gap before the next item, so the fit test above counts it.
        x += w + spacing_;
    }
    // Expanding items share what is left of their line; the items after them move along.
    for (const auto& line : lines) {
        int expanding = 0;
        for (int i : line) expanding += entries_[static_cast<std::size_t>(i)].expand ? 1 : 0;
        if (expanding == 0) continue;
        const Place& last = places[static_cast<std::size_t>(line.back())];
        int left = std::max(0, width - (last.x + last.width));
        int shift = 0;
        for (int i : line) {
            Place& place = places[static_cast<std::size_t>(i)];
            place.x += shift;
            if (entries_[static_cast<std::size_t>(i)].expand) {
                // Dividing by the items still to be served spends the rounding remainder: 100 left
                // for three gives 33, 33 and 34.
                const int extra = left / expanding--;
                left -= extra;
                place.width += extra;
                shift += extra;
            }
        }
    }
    return lines;
}

std::vector<std::vector<int>> ResponsiveLayout::lines_for(int width, std::vector<Place>& places) const {
    std::vector<std::vector<int>> lines;
    const Breakpoint bp = breakpoint_for(width);
    // Column edges are shared by every line, so spans line up from one line to the next.
    const double step = (width - 11.0 * spacing_) / 12.0 + spacing_;
    // Edges are rounded, not widths, so rounding errors do not add up along a line.
    const auto edge = [step](int column) { return static_cast<int>(std::lround(column * step)); };
    // Starts as a full line, so the first item with a span opens one and `lines.back()` exists.
    int column = 12;
    for (int i = 0; i < count(); ++i) {
        const Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (entry.item->isEmpty()) continue;
        const int span = span_at(entry.spans, bp);
        if (span == 0) continue;
        if (column + span > 12) {
            lines.emplace_back();
            column = 0;
        }
        const int x = edge(column);
        places[static_cast<std::size_t>(i)] = {x, std::max(0, edge(column + span) - spacing_ - x)};
        lines.back().push_back(i);
        column += span;
    }
    return lines;
}

}  // namespace veltrano::ui::qt
