/*
 * Turns the container kinds of the node tree into Qt widgets: rows, columns, a scrolling column,
 * wrapping rows and the painted box. On a change, show_node compares the earlier node with the new
 * one and touches what differs, while insert_child, remove_child and fit_child place the children
 * and pass on their layout wishes. Plain rows and both column kinds share BoxLayoutHost, whose
 * layout ends in a stretch item at all times and may hold one spacer, the gap, that child indexes
 * leave out. ScrollColumn uses that gap and a bottom margin to hold extra room, then gives both up
 * after the user scrolls or the window is resized. BoxWidget is a button underneath, and its click
 * handler decides whether it acts as one.
 */
#include "containers.hpp"

#include "colors.hpp"
#include "control_kinds.hpp"
#include "view_state.hpp"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace veltrano::ui::qt {

namespace {
// A slim rounded handle on a faint track, in the page's colours, instead of the style's grey bar:
// the track in the outline colour, the handle in the muted text colour, brighter under the pointer
// and in the accent while dragged.
class SlimScrollBar final : public QScrollBar {
public:
    // Hover tracking repaints the bar when the pointer enters or leaves, which paintEvent needs to
    // switch breadth and colour.
    SlimScrollBar() : QScrollBar(Qt::Vertical) { setAttribute(Qt::WA_Hover); }
    QSize sizeHint() const override { return {10, QScrollBar::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const bool pointed = underMouse() || isSliderDown();
        const qreal breadth = pointed ? 8 : 6;
        // Centred in the bar: at the hinted width of 10, a breadth of 6 starts at 2 and a breadth
        // of 8 at 1.
        const qreal left = (width() - breadth) / 2.0;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);

        QColor track = palette().color(QPalette::Mid);
        track.setAlphaF(0.6);
        painter.setBrush(track);
        const QRectF rail(left, 2, breadth, height() - 4);
        painter.drawRoundedRect(rail, breadth / 2, breadth / 2);

        // The style still decides where the handle is, so dragging it matches what is drawn.
        const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        const QRectF handle(left, slider.top() + 2, breadth, slider.height() - 4);
        QColor color = palette().color(QPalette::PlaceholderText);
        if (isSliderDown()) {
            color = palette().color(QPalette::Highlight);
        } else {
            color.setAlphaF(underMouse() ? 0.9 : 0.65);
        }
        painter.setBrush(color);
        painter.drawRoundedRect(handle, breadth / 2, breadth / 2);
    }
};

Qt::Alignment vertical(Align align) {
    switch (align) {
        case Align::center: return Qt::AlignVCenter;
        case Align::end: return Qt::AlignBottom;
        case Align::start: break;
    }
    return Qt::AlignTop;
}
}  // namespace

// ---- BoxLayoutHost

BoxLayoutHost::BoxLayoutHost(QWidget* owner, QBoxLayout::Direction direction)
    : owner_(owner), layout_(new QBoxLayout(direction, owner)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Takes the space no child asked for, so children keep their preferred size.
    layout_->addStretch(1);
}

// With a gap before child 1 the layout holds child 0, gap, child 1, stretch. Index 1 stays 1, so a
// new child lands ahead of the gap and the gap keeps standing before the same child; index 2
// becomes 3, past child 1.
int BoxLayoutHost::layout_index(int index) const {
    const int at = gap_ ? layout_->indexOf(gap_) : -1;
    return at >= 0 && index > at ? index + 1 : index;
}

void BoxLayoutHost::insert_child(int index, QWidget* child) {
    // The upper bound is the place of the trailing stretch, so a child goes before it at the
    // latest. The stretch also keeps the count at 1 or more, without which the clamp's bounds
    // would cross.
    layout_->insertWidget(std::clamp(layout_index(index), 0, layout_->count() - 1), child);
}

// First drops a gap that is no longer wanted or stands before another child, then creates one,
// resizes the one that stayed, or leaves it as it is.
void BoxLayoutHost::set_gap(QWidget* child, int height) {
    if (gap_ && (height <= 0 || !child || gap_before() != child)) {
        // removeItem hands the spacer back without deleting it, so it is deleted here.
        layout_->removeItem(gap_);
        delete gap_;
        gap_ = nullptr;
    }
    if (height <= 0 || !child || layout_->indexOf(child) < 0) return;
    if (!gap_) {
        gap_ = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout_->insertItem(layout_->indexOf(child), gap_);
    } else if (gap_->sizeHint().height() != height) {
        gap_->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A spacer already in a layout changes size on screen only once the layout is invalidated.
        layout_->invalidate();
    }
}

int BoxLayoutHost::gap() const { return gap_ ? gap_->sizeHint().height() : 0; }

QWidget* BoxLayoutHost::gap_before() const {
    if (!gap_) return nullptr;
    // When the gap's child is gone, the next item may be the stretch, which has no widget and so
    // gives nullptr.
    QLayoutItem* next = layout_->itemAt(layout_->indexOf(gap_) + 1);
    return next ? next->widget() : nullptr;
}

void BoxLayoutHost::remove_child(QWidget* child) {
    // Room held before a child that goes has no place left.
    if (gap_ && gap_before() == child) set_gap(nullptr, 0);
    layout_->removeWidget(child);
    // The child that went may have been the last one expanding; the free space then returns to the
    // trailing stretch.
    settle_trailing_stretch();
}

void BoxLayoutHost::settle_trailing_stretch() {
    // Children whose own layouts end in a stretch count as growable, so without a stretch factor
    // here they would share the free space and open gaps between them.
    const int last = layout_->count() - 1;
    bool any_expands = false;
    for (int i = 0; i < last; ++i) any_expands = any_expands || layout_->stretch(i) > 0;
    // With factors 0, 1, 0 the middle child should get all the free space; a trailing factor of 1
    // would take half of it.
    const int wanted = any_expands ? 0 : 1;
    if (layout_->stretch(last) != wanted) layout_->setStretch(last, wanted);
}

void BoxLayoutHost::fit_child(QWidget* child, const Node& node) {
    const int index = layout_->indexOf(child);
    if (index < 0) return;
    const int stretch = node.expand ? 1 : 0;
    if (layout_->stretch(index) != stretch) {
        layout_->setStretch(index, stretch);
        settle_trailing_stretch();
    }

    // An empty alignment lets the child fill its cell: the full width in a column, the full height
    // in a row.
    Qt::Alignment alignment;
    if (layout_->direction() == QBoxLayout::TopToBottom) {
        if (keeps_natural_width(node)) alignment = Qt::AlignLeft;
    } else if (!fills_row_height(node)) {
        alignment = vertical(row_alignment_);
    }
    if (layout_->itemAt(index)->alignment() != alignment) layout_->setAlignment(child, alignment);
}

void BoxLayoutHost::set_spacing(double spacing) {
    // Setting a spacing invalidates the layout even when the value is the same, hence the
    // comparison.
    if (layout_->spacing() != px(spacing)) layout_->setSpacing(px(spacing));
}

// ---- RowOrColumn

RowOrColumn::RowOrColumn(QWidget* parent, Kind kind)
    : QWidget(parent), host_(this, kind == Kind::row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom) {}

void RowOrColumn::show_node(const Node* before, const Node& now) {
    host_.set_spacing(now.spacing);
    host_.set_row_alignment(now.vertical_alignment);
    fit_fixed_size(this, before, now);
}

// ---- ScrollColumn

ScrollColumn::ScrollColumn(QWidget* parent)
    : QScrollArea(parent), content_(new QWidget), host_(content_, QBoxLayout::TopToBottom) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    // The content follows the viewport's width, so it is laid out to fit instead of running off
    // sideways, where no bar would reach it.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must come before the connect below: the scroll area deletes the bar it replaces, and a
    // connection to that one would go with it.
    setVerticalScrollBar(new SlimScrollBar);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setWidget(content_);
    // Only the user's own scrolling triggers actions; the page's setValue does not.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { let_go(); });
}

void ScrollColumn::show_node(const Node* before, const Node& now) {
    host_.set_spacing(now.spacing);
    // Named for what it scrolls: the focus can rest here.
    if (!before || before->label != now.label) setAccessibleName(QString::fromStdString(now.label));
    fit_fixed_size(this, before, now);
}

// The room above is a spacer in the layout, the room below the content's bottom margin.
// hold(child, 30, 12) puts 30 before the child and 12 under the content; hold(nullptr, 0, 0) frees
// both.
void ScrollColumn::hold(QWidget* child, int above, int below) {
    host_.set_gap(child, above);
    QLayout* layout = content_->layout();
    const QMargins margins(0, 0, 0, std::max(below, 0));
    if (layout->contentsMargins() != margins) layout->setContentsMargins(margins);
}

int ScrollColumn::held_below() const { return content_->layout()->contentsMargins().bottom(); }

// Queued because actionTriggered arrives before the bar has taken its new value; let_go_now must
// read the value after the scroll. The flag folds a burst of scroll steps into one queued call.
void ScrollColumn::let_go() {
    if ((held_above() == 0 && held_below() == 0) || letting_go_) return;
    letting_go_ = true;
    QMetaObject::invokeMethod(this, [this] { let_go_now(); }, Qt::QueuedConnection);
}

void ScrollColumn::let_go_now() {
    letting_go_ = false;
    QScrollBar* bar = verticalScrollBar();
    // Room wholly above the view goes without moving what shows.
    QWidget* below_room = held_before();
    const int above = held_above();
    // Read before the room goes: a shorter content can shrink the bar's range and pull its value
    // down.
    const int was = bar->value();
    // The child's top marks where the room ends. With 40 held, a value of 100 and the child at 90,
    // the room is above the view, so the value becomes 60 and the picture stays still. With the
    // child at 130 the value stays 100 and the content moves up.
    const bool out_of_sight = below_room && below_room->y() <= was;
    hold(nullptr, 0, 0);
    // Delivers the waiting layout requests now, so that the bar knows its new range before
    // setValue, which clamps to it.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    bar->setValue(out_of_sight ? was - above : was);
}

void ScrollColumn::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Only the window's own change of size counts: the column also changes width by its scroll bar's
    // when the bar comes or goes, which holding room can cause.
    if (window()->size() == window_size_) return;
    // The stored size starts out invalid, so the first resize gets here too; let_go then returns
    // at once if nothing is held.
    window_size_ = window()->size();
    let_go();
}

// ---- WrappingBox

WrappingBox::WrappingBox(QWidget* parent, Kind kind) : QWidget(parent) {
    // Any kind other than the responsive row gets the flow layout.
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

void WrappingBox::insert_child(int index, QWidget* child) { layout_->insert_widget(index, child); }

void WrappingBox::remove_child(QWidget* child) { layout_->removeWidget(child); }

void WrappingBox::fit_child(QWidget* child, const Node& node) {
    layout_->set_spans(child, node.columns);
    layout_->set_expand(child, node.expand);
}

// ---- BoxWidget

BoxWidget::BoxWidget(QWidget* parent) : Pressable(parent), layout_(new QVBoxLayout(this)) {
    // A box until it has a click handler.
    setFocusPolicy(Qt::NoFocus);
    // Pressable's constructor set the hand cursor and a strong focus policy; both are undone until
    // set_clickable grants them.
    unsetCursor();
    // A button starts with a fixed size policy and the button colour roles, which do not suit a
    // box that grows with its content.
    lay_out_as_widget();
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the handler may render, and the render may hand this box a new one.
        const auto handler = on_click_;
        if (handler) handler();
    });
}

void BoxWidget::show_node(const Node* before, const Node& now) {
    if (!before || before->background != now.background || before->border != now.border ||
        before->radius != now.radius || before->gradient != now.gradient) {
        look_ = BoxLook::of(now);
        update();
    }
    if (!before || before->padding != now.padding || before->border != now.border) {
        // The line is drawn inside the box, and the padding starts inside the line.
        const Sides& p = now.padding;
        const Sides line = now.border ? now.border->width : Sides{};
        // Line and padding are added before px. A padding of 12 inside a line of 1 gives px(13),
        // so a change of border alone also moves the content.
        const QMargins margins(px(p.left + line.left), px(p.top + line.top), px(p.right + line.right),
                               px(p.bottom + line.bottom));
        if (layout_->contentsMargins() != margins) layout_->setContentsMargins(margins);
    }
    if (!before || before->label != now.label) setAccessibleName(QString::fromStdString(now.label));
    if (!before || before->current != now.current) {
        // Stored before the event goes out, so a listener that asks selected() in reply gets the
        // new state.
        current_ = now.current;
        if (before) {
            QAccessible::State changed;
            // This marks which state changed, not its new value, so it is true on deselection as
            // well.
            changed.selected = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    fit_fixed_size(this, before, now);
    // The widget itself stays enabled: Pressable drops the presses, and the child is not disabled
    // along with the box.
    set_available(!now.disabled);
}

// Handlers cannot be compared, so the new one is taken every time. Focus policy and cursor change
// only when the box gains or loses a handler, which is why the old state is read first.
void BoxWidget::bind(const Node& now) {
    const bool was = pressable();
    on_click_ = now.on_click;
    if (was != pressable()) set_clickable(pressable());
}

void BoxWidget::set_clickable(bool clickable) {
    setFocusPolicy(clickable ? press_focus_policy() : Qt::NoFocus);
    if (clickable && available()) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        // A box that loses its handler while held down would otherwise stay down.
        setDown(false);
    }
    update();
}

void BoxWidget::insert_child(int index, QWidget* child) { layout_->insertWidget(index, child); }

void BoxWidget::remove_child(QWidget* child) { layout_->removeWidget(child); }

// The child fills the space inside the padding, so expansion and alignment have nothing to decide
// here.
void BoxWidget::fit_child(QWidget*, const Node&) {}

void BoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    paint_box(painter, box, look_);
    // set_veil returns false unless the box is hovered or held; otherwise it leaves a translucent
    // white brush on the painter, which fillPath uses below. The rounded path keeps the veil
    // inside the box's corners.
    if (set_veil(painter, 16, 24)) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(box, look_.radius, look_.radius);
        painter.fillPath(shape, painter.brush());
        paint_hover_line(painter, box, look_.radius, palette().color(QPalette::WindowText));
    }
    if (shows_focus_ring(this)) {
        paint_focus_ring(painter, box, look_.radius, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
    }
}

void BoxWidget::keyPressEvent(QKeyEvent* event) {
    // Clickable boxes side by side or one above the other are a navigation: arrows move between them.
    const int key = event->key();
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const bool on = key == Qt::Key_Down || key == Qt::Key_Right;
    if (pressable() && (back || on)) {
        if (event->modifiers() != Qt::NoModifier) {
            // An arrow with a modifier is no step in the navigation and goes on to the parent.
            event->ignore();
        } else if (QWidget* next = clickable_sibling(on)) {
            focus_from_keyboard(next);
        }
        // The arrow counts as handled even at the end of the navigation, so it does not also
        // scroll a column behind.
        return;
    }
    Pressable::keyPressEvent(event);
}

// Walks the parent's layout from this box outwards and does not wrap round. With three boxes, the
// middle one unavailable, forward from the first gives the third, and forward from the third gives
// nullptr.
QWidget* BoxWidget::clickable_sibling(bool forward) const {
    const QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr;
    if (!layout) return nullptr;
    const int own = layout->indexOf(const_cast<BoxWidget*>(this));
    for (int i = own + (forward ? 1 : -1); i >= 0 && i < layout->count(); i += forward ? 1 : -1) {
        // Spacers and stretches have no widget; the cast turns that, and widgets of other kinds,
        // into nullptr, and the walk passes over them.
        auto* box = qobject_cast<BoxWidget*>(layout->itemAt(i)->widget());
        if (box && box->pressable() && box->isVisible() && box->isEnabled() && box->available()) return box;
    }
    return nullptr;
}

}  // namespace veltrano::ui::qt
