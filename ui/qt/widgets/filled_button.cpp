#include "ui/qt/widgets/filled_button.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/text_label.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <utility>

namespace veltrano::ui::qt {

namespace {

constexpr int kButtonHeight = 44;
constexpr qreal kButtonRadius = 11;
constexpr int kButtonPadding = 24;
constexpr int kButtonIconPadding = 18;
constexpr int kButtonIcon = 18;
constexpr int kButtonGap = 8;

}  // namespace

FilledButton::FilledButton(QWidget* parent) : Pressable(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set_text_font(this, 14, true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!counts()) return;
        // A copy: the handler may render, and the render may hand this button a new one.
        const auto handler = on_click_;
        if (handler) handler();
    });
}

void FilledButton::show_node(const Node* before, const Node& now) {
    bool resized = false;
    if (!before || before->value != now.value) {
        set_label(QString::fromStdString(now.value));
        shaped_ready_ = false;
        resized = true;
    }
    if (!before || before->icon != now.icon) {
        resized = resized || (before ? before->icon.empty() : true) != now.icon.empty();
        icon_ = now.icon;
    }
    fill_ = color_of(now.background.value_or(std::string()), palette().color(QPalette::Button));
    ink_ = color_of(now.color, palette().color(QPalette::ButtonText));
    two_step_ = now.two_step;
    set_available(!now.disabled);
    fit_fixed_size(this, before, now);
    if (resized) updateGeometry();
    update();
}

const QStaticText& FilledButton::shaped_label() const {
    if (!shaped_ready_) {
        shaped_.setText(text());
        shaped_.setTextFormat(Qt::PlainText);
        shaped_.prepare(QTransform(), font());
        shaped_ready_ = true;
    }
    return shaped_;
}

void FilledButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) shaped_ready_ = false;
    QAbstractButton::changeEvent(event);
}

QSize FilledButton::sizeHint() const {
    const int text = qRound(shaped_label().size().width());
    const int lead = icon_.empty() ? kButtonPadding : kButtonIconPadding + kButtonIcon + kButtonGap;
    return {lead + text + kButtonPadding, kButtonHeight};
}

void FilledButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hovered button leans towards the accent and takes a light line round it; a pressed one is
    // darker. A lighter shade alone would look like the disabled fill.
    const bool pointed = hovered() || held();
    QColor fill = fill_;
    if (held()) {
        fill = darker_by(fill, 0.12);
    } else if (pointed) {
        fill = mixed(fill, palette().color(QPalette::Highlight), 0.14);
    }
    const QRectF box(0, 0, width(), height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A disabled button has the view's disabled fill and muted label as they are: no veil, no edge.
    painter.drawRoundedRect(box, kButtonRadius, kButtonRadius);
    if (pointed) paint_hover_line(painter, box, kButtonRadius, ink_);

    const QStaticText& label = shaped_label();
    const int text = qRound(label.size().width());
    const int content = text + (icon_.empty() ? 0 : kButtonIcon + kButtonGap);
    int x = (width() - content) / 2;
    if (!icon_.empty()) {
        const QPixmap icon = icon_pixmap(icon_, ink_, kButtonIcon, devicePixelRatioF());
        painter.drawPixmap(QPointF(x, (height() - kButtonIcon) / 2.0), icon);
        x += kButtonIcon + kButtonGap;
    }
    painter.setPen(ink_);
    painter.setFont(font());
    painter.drawStaticText(QPointF(x, (height() - label.size().height()) / 2.0), label);

    if (shows_focus_ring(this)) {
        paint_focus_ring(painter, box, kButtonRadius, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
    }
}

bool FilledButton::counts() {
    const ulong at = std::exchange(press_at_, 0);
    // Times come from the system's events, as its own double-click detection takes them; an event
    // made without one (0) is no part of a gesture.
    const ulong interval = static_cast<ulong>(std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    if (two_step_ && at != 0 && counted_at_ != 0 && at >= counted_at_ && at - counted_at_ < interval) return false;
    counted_at_ = at;
    return true;
}

}  // namespace veltrano::ui::qt
