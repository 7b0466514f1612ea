#include "ui/qt/widgets/pictures.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veltrano::ui::qt {

namespace {
// Draws a pixmap made at its device pixel ratio centred in `area`.
void draw_centred(QPainter& painter, const QRect& area, const QPixmap& pixmap) {
    if (pixmap.isNull()) return;
    const QSizeF logical = pixmap.deviceIndependentSize();
    const QPointF at(area.x() + (area.width() - logical.width()) / 2, area.y() + (area.height() - logical.height()) / 2);
    painter.drawPixmap(at, pixmap);
}
}  // namespace

IconView::IconView(QWidget* parent) : QWidget(parent) {}

void IconView::show_node(const Node*, const Node& now) {
    name_ = now.icon;
    color_ = color_of(now.color, palette().color(QPalette::WindowText));
    size_ = px(now.size);
    const QSize box(now.width ? px(*now.width) : size_, now.height ? px(*now.height) : size_);
    if (minimumSize() != box || maximumSize() != box) setFixedSize(box);
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw_centred(painter, rect(), icon_pixmap(name_, color_, size_, devicePixelRatioF()));
}

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::show_node(const Node* before, const Node& now) {
    path_ = QStringLiteral(":/assets/") + QString::fromStdString(now.value);
    if (!before || before->width != now.width || before->height != now.height) fix_size(this, now.width, now.height);
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw_centred(painter, rect(), svg_pixmap(path_, size(), devicePixelRatioF()));
}

Spinner::Spinner(QWidget* parent) : QWidget(parent) { clock_.start(); }

void Spinner::show_node(const Node*, const Node& now) {
    color_ = color_of(now.color, palette().color(QPalette::Highlight));
    stroke_ = now.stroke;
    const int side = px(now.size);
    const QSize box(now.width ? px(*now.width) : side, now.height ? px(*now.height) : side);
    if (minimumSize() != box || maximumSize() != box) setFixedSize(box);
    update();
}

void Spinner::showEvent(QShowEvent*) { timer_.start(16, Qt::PreciseTimer, this); }

void Spinner::hideEvent(QHideEvent*) { timer_.stop(); }

void Spinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void Spinner::paintEvent(QPaintEvent*) {
    // The arc turns at a steady pace while its length grows and shrinks, driven by the clock so the
    // pace does not depend on how often frames arrive.
    const double t = static_cast<double>(clock_.elapsed());
    const double turn = std::fmod(t / 1568.0, 1.0) * 360.0;
    const double phase = std::fmod(t / 1333.0, 1.0);
    const double sweep = 20.0 + 250.0 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase));
    const double side = std::min(width(), height());
    const double inset = stroke_ / 2;
    const QRectF ring((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - stroke_, side - stroke_);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, static_cast<int>((90.0 - turn) * 16), static_cast<int>(-sweep * 16));
}

SpacerView::SpacerView(QWidget* parent) : QWidget(parent) {}

void SpacerView::show_node(const Node*, const Node& now) {
    // An expanding spacer grows by the stretch its parent gives it; a plain one is its height.
    fix_size(this, now.width, now.height);
}

}  // namespace veltrano::ui::qt
