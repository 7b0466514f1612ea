/*
 * Turns a node's background, gradient and border into a BoxLook and draws it, along with the focus
 * ring and the hover line. The gradient's ends stay fractions of the box until paint_box scales
 * them to the rectangle, so one look serves whatever size the widget has. Each painting function
 * saves and restores the painter, so pens, brushes and hints set here do not reach the caller's
 * later drawing.
 */
#include "ui/qt/widgets/paint.hpp"

#include "ui/qt/widgets/colors.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace veltrano::ui::qt {

BoxLook BoxLook::of(const Node& node) {
    BoxLook look;
    if (node.background) look.fill = color_of(*node.background);
    if (node.gradient && !node.gradient->colors.empty()) {
        for (const std::string& c : node.gradient->colors) look.stops.push_back(color_of(c, Qt::transparent));
        look.from = {node.gradient->begin_x, node.gradient->begin_y};
        look.to = {node.gradient->end_x, node.gradient->end_y};
    }
    if (node.border) {
        const Sides& w = node.border->width;
        look.border = QMarginsF(w.left, w.top, w.right, w.bottom);
        look.border_color = color_of(node.border->color);
    }
    look.radius = node.radius;
    return look;
}

bool BoxLook::empty() const {
    // A border needs both a width and a valid colour to count; a radius alone paints nothing.
    return !fill.isValid() && stops.empty() && (border.isNull() || !border_color.isValid());
}

namespace {
QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    // A radius over half the shorter side is cut to that half: 20 on a 100 by 24 box becomes 12.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0) {
        path.addRoundedRect(rect, r, r);
    } else {
        path.addRect(rect);
    }
    return path;
}
}  // namespace

void paint_box(QPainter& painter, const QRectF& rect, const BoxLook& look) {
    if (look.empty() || rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, look.radius > 0);
    painter.setPen(Qt::NoPen);
    const QPainterPath outer = rounded(rect, look.radius);

    // Two stops or more keep `last` above zero; three stops land at 0, 0.5 and 1.
    if (look.stops.size() > 1) {
        QLinearGradient gradient(rect.left() + look.from.x() * rect.width(), rect.top() + look.from.y() * rect.height(),
                                 rect.left() + look.to.x() * rect.width(), rect.top() + look.to.y() * rect.height());
        const auto last = static_cast<qreal>(look.stops.size() - 1);
        for (std::size_t i = 0; i < look.stops.size(); ++i) gradient.setColorAt(static_cast<qreal>(i) / last, look.stops[i]);
        painter.fillPath(outer, gradient);
    } else if (look.stops.size() == 1) {
        painter.fillPath(outer, look.stops.front());
    } else if (look.fill.isValid()) {
        painter.fillPath(outer, look.fill);
    }

    if (!look.border.isNull() && look.border_color.isValid()) {
        // The line is the band between the outer shape and the same shape shrunk by each side's width.
        const QRectF inner = rect.marginsRemoved(look.border);
        // The widest side sets the inner corners: radius 12 with sides of 1 and 4 gives 8.
        const qreal widest = std::max({look.border.left(), look.border.top(), look.border.right(), look.border.bottom()});
        QPainterPath band = outer;
        // When the sides leave no room inside, the border colour fills the whole outer shape.
        if (!inner.isEmpty()) band.addPath(rounded(inner, std::max<qreal>(0, look.radius - widest)));
        // Odd-even filling leaves the inner shape, enclosed twice, as a hole, so the fill painted
        // above still shows.
        band.setFillRule(Qt::OddEvenFill);
        painter.fillPath(band, look.border_color);
    }
    painter.restore();
}

bool shows_focus_ring(const QWidget* widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint_focus_ring(QPainter& painter, const QRectF& rect, qreal radius, const QColor& ring, const QColor& gap) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring, 2));
    // A pen is centred on its path, so an inset of 1 makes the 2 wide ring cover 0 to 2 from the
    // edge.
    const QRectF outer = rect.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(outer, std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter.setPen(QPen(gap, 1.5));
    // 2.75 is the ring's 2 plus half of 1.5: this line covers 2 to 3.5, directly against the ring.
    const QRectF inner = rect.adjusted(2.75, 2.75, -2.75, -2.75);
    painter.drawRoundedRect(inner, std::max<qreal>(0, radius - 2.75), std::max<qreal>(0, radius - 2.75));
    painter.restore();
}

void paint_hover_line(QPainter& painter, const QRectF& rect, qreal radius, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QColor line = ink;
    line.setAlphaF(0.55);
    painter.setPen(QPen(line, 1));
    const QRectF edge = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, std::max<qreal>(0, radius - 0.5), std::max<qreal>(0, radius - 0.5));
    painter.restore();
}

}  // namespace veltrano::ui::qt
