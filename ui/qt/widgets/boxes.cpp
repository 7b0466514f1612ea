/*
 * Places children in rows and columns, either on one line or wrapping. BoxLayoutHost wraps a
 * QBoxLayout whose last item is always a stretch; insertion, removal and fitting all keep that
 * item last and set its factor by whether a child expands. It can also hold a spacer as a gap,
 * which child indexes leave out. WrappingBox hands the same calls to a flow or responsive layout.
 */
#include "ui/qt/widgets/boxes.hpp"

#include "ui/qt/widgets/colors.hpp"

namespace veltrano::ui::qt {

namespace {

Qt::Alignment vertical(Align align) {
    switch (align) {
        case Align::center: return Qt::AlignVCenter;
        case Align::end: return Qt::AlignBottom;
        case Align::start: break;
    }
    return Qt::AlignTop;
}

}  // namespace

BoxLayoutHost::BoxLayoutHost(QWidget* owner, QBoxLayout::Direction direction)
    : owner_(owner), layout_(new QBoxLayout(direction, owner)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Takes the space no child asked for, so children keep their preferred size.
    layout_->addStretch(1);
}

// With the gap at layout index 2, child index 2 stays 2 and lands before the gap, while child
// index 3 becomes 4. Without a gap the two counts agree.
int BoxLayoutHost::layout_index(int index) const {
    const int at = gap_ ? layout_->indexOf(gap_) : -1;
    return at >= 0 && index > at ? index + 1 : index;
}

void BoxLayoutHost::insert_child(int index, QWidget* child) {
    // The upper bound is the index of the trailing stretch, so even an index that is too large
    // puts the child before it.
    layout_->insertWidget(std::clamp(layout_index(index), 0, layout_->count() - 1), child);
    keep_reading_order(layout_, child);
}

void BoxLayoutHost::set_gap(QWidget* child, int height) {
    // A gap that already stands before the right child is kept and resized below; otherwise it
    // goes first. removeItem hands ownership back, hence the delete.
    if (gap_ && (height <= 0 || !child || gap_before() != child)) {
        layout_->removeItem(gap_);
        delete gap_;
        gap_ = nullptr;
    }
    if (height <= 0 || !child || layout_->indexOf(child) < 0) return;
    if (!gap_) {
        gap_ = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Inserting at the child's own index pushes the child one place on, so the gap ends up
        // directly before it.
        layout_->insertItem(layout_->indexOf(child), gap_);
    } else if (gap_->sizeHint().height() != height) {
        gap_->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A spacer does not tell its layout about a new size, so the layout has to be told to
        // measure again.
        layout_->invalidate();
    }
}

int BoxLayoutHost::gap() const { return gap_ ? gap_->sizeHint().height() : 0; }

QWidget* BoxLayoutHost::gap_before() const {
    if (!gap_) return nullptr;
    QLayoutItem* next = layout_->itemAt(layout_->indexOf(gap_) + 1);
    // When the trailing stretch follows the gap there is no widget, and the answer is nullptr.
    return next ? next->widget() : nullptr;
}

void BoxLayoutHost::remove_child(QWidget* child) {
    // Room held before a child that goes has no place left.
    if (gap_ && gap_before() == child) set_gap(nullptr, 0);
    layout_->removeWidget(child);
    // The child that left may have been the last one expanding, in which case the stretch must
    // take the free space again.
    settle_trailing_stretch();
}

void BoxLayoutHost::settle_trailing_stretch() {
    // Children whose own layouts end in a stretch count as growable, so without a stretch factor
    // here they would share the free space and open gaps between them.
    const int last = layout_->count() - 1;
    bool any_expands = false;
    for (int i = 0; i < last; ++i) any_expands = any_expands || layout_->stretch(i) > 0;
    // With no expanding child the trailing stretch gets factor 1 and all the spare room. One child
    // with factor 1 brings it to 0; otherwise the two would split the room.
    const int wanted = any_expands ? 0 : 1;
    if (layout_->stretch(last) != wanted) layout_->setStretch(last, wanted);
}

void BoxLayoutHost::fit_child(QWidget* child, const Node& node, Fit fit) {
    const int index = layout_->indexOf(child);
    if (index < 0) return;
    const int stretch = node.expand ? 1 : 0;
    if (layout_->stretch(index) != stretch) {
        layout_->setStretch(index, stretch);
        settle_trailing_stretch();
    }

    // An empty alignment makes the child fill its cell. A column child of natural width goes left
    // instead, and a row child that does not take the row's height follows the row's alignment.
    Qt::Alignment alignment;
    if (layout_->direction() == QBoxLayout::TopToBottom) {
        if (fit.natural_width) alignment = Qt::AlignLeft;
    } else if (!fit.row_height) {
        alignment = vertical(row_alignment_);
    }
    if (layout_->itemAt(index)->alignment() != alignment) layout_->setAlignment(child, alignment);
}

void BoxLayoutHost::set_spacing(double spacing) {
    if (layout_->spacing() != px(spacing)) layout_->setSpacing(px(spacing));
}

RowOrColumn::RowOrColumn(QWidget* parent, Kind kind)
    : QWidget(parent), host_(this, kind == Kind::row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom) {}

void RowOrColumn::show_node(const Node* before, const Node& now) {
    host_.set_spacing(now.spacing);
    host_.set_row_alignment(now.vertical_alignment);
    fit_fixed_size(this, before, now);
}

WrappingBox::WrappingBox(QWidget* parent, Kind kind) : QWidget(parent) {
    // Every kind other than responsive_row gets the flow layout.
    if (kind == Kind::responsive_row) {
        layout_ = new ResponsiveLayout(this);
    } else {
        layout_ = new FlowLayout(this);
    }
    layout_->setContentsMargins(0, 0, 0, 0);
}

void WrappingBox::show_node(const Node* before, const Node& now) {
    layout_->set_spacings(px(now.spacing), px(now.run_spacing));
    layout_->set_line_alignment(now.vertical_alignment);
    fit_fixed_size(this, before, now);
}

void WrappingBox::insert_child(int index, QWidget* child) {
    layout_->insert_widget(index, child);
    keep_reading_order(layout_, child);
}

void WrappingBox::remove_child(QWidget* child) { layout_->removeWidget(child); }

// Width here follows from the column spans and the expand flag, so the Fit is not needed.
void WrappingBox::fit_child(QWidget* child, const Node& node, Fit) {
    layout_->set_spans(child, node.columns);
    layout_->set_expand(child, node.expand);
}

}  // namespace veltrano::ui::qt
