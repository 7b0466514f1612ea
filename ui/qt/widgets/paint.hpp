#pragma once
// What the controls paint besides their text and pictures: the box (fill, gradient, border) shared
// by containers, the navigation bar and the fields, the focus ring and the hover line.

#include "ui/node.hpp"

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;
class QWidget;

namespace veltrano::ui::qt {

// What a container paints, parsed once when its node changes rather than on every paint.
struct BoxLook {
    QColor fill;                  // invalid: nothing
    std::vector<QColor> stops;    // a gradient across the box wins over the fill
    QPointF from{0, 0.5}, to{1, 0.5};
    QMarginsF border;             // per side
    QColor border_color;
    qreal radius = 0;

    static BoxLook of(const Node& node);
    bool empty() const;
};

void paint_box(QPainter& painter, const QRectF& rect, const BoxLook& look);

// The focus ring drawn inside a widget that took focus from the keyboard: the accent (`ring`) at the
// edge and the page colour (`gap`) just inside it, so that it shows on any fill.
bool shows_focus_ring(const QWidget* widget);
void paint_focus_ring(QPainter& painter, const QRectF& rect, qreal radius, const QColor& ring, const QColor& gap);

// The pointer over a control: a light line round it, which neither the idle nor the disabled look has.
void paint_hover_line(QPainter& painter, const QRectF& rect, qreal radius, const QColor& ink);

}  // namespace veltrano::ui::qt
