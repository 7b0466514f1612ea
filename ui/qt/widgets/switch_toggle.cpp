/*
 * Paints an on/off switch with its label and turns clicks into requests. show_node() copies the
 * node's label, position, colours and availability into the widget; sizeHint() and paintEvent()
 * then work from that state alone. A click runs the handler that bind() stored, and the painted
 * position changes only when a later show_node() brings the new one.
 */
#include "ui/qt/widgets/switch_toggle.hpp"

#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/text_label.hpp"

#include <QPainter>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 24;
constexpr int kSwitchGap = 12;
constexpr int kSwitchHeight = 32;

}  // namespace

SwitchToggle::SwitchToggle(QWidget* parent) : Pressable(parent) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set_text_font(this, 14, false);
    // The click left the position as it was (nextCheckState): the handler hears the other one.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Called through a copy, since a handler that leads to bind() would replace on_toggle_
        // while it is still running.
        const auto handler = on_toggle_;
        if (handler) handler(!isChecked());
    });
}

void SwitchToggle::show_node(const Node* before, const Node& now) {
    if (!before || before->label != now.label) set_label(QString::fromStdString(now.label));
    // setChecked() emits toggled but not clicked, so showing a position never calls the handler.
    if (isChecked() != now.on) setChecked(now.on);
    active_ = color_of(now.active_color, palette().color(QPalette::Highlight));
    ink_ = color_of(now.color, palette().color(QPalette::WindowText));
    set_available(!now.disabled);
    // The two colours are plain members, so Qt would not repaint for them by itself.
    update();
}

QSize SwitchToggle::sizeHint() const {
    const QString label = text();
    const int text = label.isEmpty() ? 0 : kSwitchGap + fontMetrics().horizontalAdvance(label);
    // The 4 is 2 px on each side of the track: 44 wide without a label, 56 plus the text's advance
    // with one.
    return {4 + kTrackWidth + text, std::max(kSwitchHeight, fontMetrics().height())};
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!available() || !isEnabled()) painter.setOpacity(0.38);

    const bool on = isChecked();
    const QColor idle = palette().color(QPalette::PlaceholderText);
    const QRectF track(2, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const qreal radius = kTrackHeight / 2.0;
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(active_);
    } else {
        painter.setPen(QPen(idle, 2));
        painter.setBrush(Qt::NoBrush);
    }
    // The 2 px pen is centred on its path, so the outline moves in by 1 to stay within the track's
    // bounds.
    painter.drawRoundedRect(on ? track : track.adjusted(1, 1, -1, -1), radius, radius);

    const qreal thumb = on ? 16 : 12;
    // The track runs from x = 2 to 42 and the radius is 12, so the thumb's centre is at 30 when on
    // and 14 when off.
    const QPointF centre(on ? track.right() - radius : track.left() + radius, track.center().y());
    if (set_veil(painter, 16, 28)) painter.drawEllipse(centre, radius + 4, radius + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? palette().color(QPalette::Window) : idle);
    painter.drawEllipse(centre, thumb / 2, thumb / 2);

    if (!text().isEmpty()) {
        painter.setPen(ink_);
        const int x = static_cast<int>(track.right()) + kSwitchGap;
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (shows_focus_ring(this)) {
        // Undoes the 0.38 of a disabled switch, so the ring is painted at full strength.
        painter.setOpacity(1);
        paint_focus_ring(painter, track.adjusted(-4, -4, 4, 4), radius + 4, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
    }
}

}  // namespace veltrano::ui::qt
