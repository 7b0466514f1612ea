/*
 * Paints a rounded box around its child and acts as a button while it holds a click handler.
 * show_node takes over the looks, padding and state that differ from the previous node, while bind
 * replaces the handler and switches focus policy and cursor when the box gains or loses one.
 * Painting layers the box, then the hover or press veil, then the focus ring. Arrow keys walk the
 * clickable boxes that share the parent's layout.
 */
#include "ui/qt/widgets/box_widget.hpp"

#include "ui/qt/widgets/accessibility.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace veltrano::ui::qt {

BoxWidget::BoxWidget(QWidget* parent) : Pressable(parent), layout_(new QVBoxLayout(this)) {
    // A box until it has a click handler.
    setFocusPolicy(Qt::NoFocus);
    unsetCursor();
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
        // Padding 12 with a line of 1 gives a margin of 13. The sum is rounded once, so fractions
        // of the two add up before rounding. This is why a changed border also leads here.
        const QMargins margins(px(p.left + line.left), px(p.top + line.top), px(p.right + line.right),
                               px(p.bottom + line.bottom));
        if (layout_->contentsMargins() != margins) layout_->setContentsMargins(margins);
    }
    if (!before || before->label != now.label) setAccessibleName(QString::fromStdString(now.label));
    if (!before || before->current != now.current) {
        current_ = now.current;
        // The first node sets the starting state and is no change to report; later differences are
        // announced as a change of the selected state.
        if (before) {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    fit_fixed_size(this, before, now);
    set_available(!now.disabled);
}

// The handler is replaced on each call, since a new one may capture new data. Focus policy and
// cursor are touched when the box turns clickable or stops being so, not when one handler follows
// another.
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
        // Lets go of a press in progress, so the box does not stay painted as held down once it
        // can't be clicked.
        setDown(false);
    }
    update();
}

void BoxWidget::insert_child(int index, QWidget* child) { layout_->insertWidget(index, child); }

void BoxWidget::remove_child(QWidget* child) { layout_->removeWidget(child); }

// Nothing to adjust: the layout gives the child the whole area inside the margins.
void BoxWidget::fit_child(QWidget*, const Node&, Fit) {}

void BoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    paint_box(painter, box, look_);
    // A true result means there is a veil to draw, and its colour is then in the painter's brush,
    // which the fill below reads.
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
        // Arrows with a modifier are passed on to the parent. A plain arrow is consumed even at
        // the end of the row, where no sibling is left to take the focus.
        if (event->modifiers() != Qt::NoModifier) {
            event->ignore();
        } else if (QWidget* next = clickable_sibling(on)) {
            focus_from_keyboard(next);
        }
        return;
    }
    Pressable::keyPressEvent(event);
}

QWidget* BoxWidget::clickable_sibling(bool forward) const {
    const QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr;
    if (!layout) return nullptr;
    const int own = layout->indexOf(const_cast<BoxWidget*>(this));
    // Steps outwards from this box and stops at either end without wrapping round. Spacers and
    // other widgets fail the cast and are skipped, as are boxes that are hidden, disabled,
    // unavailable or without a handler.
    for (int i = own + (forward ? 1 : -1); i >= 0 && i < layout->count(); i += forward ? 1 : -1) {
        auto* box = qobject_cast<BoxWidget*>(layout->itemAt(i)->widget());
        if (box && box->pressable() && box->isVisible() && box->isEnabled() && box->available()) return box;
    }
    return nullptr;
}

}  // namespace veltrano::ui::qt
