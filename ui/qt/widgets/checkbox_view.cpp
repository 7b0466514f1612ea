/*
 * Shows a Checkbox model as a custom-painted QCheckBox with a wrapping label. A click writes the
 * new state to the model, and bind copies the model's state back, so the model decides what shows.
 * show_node takes label, text size and colours from the node. Measuring and painting share
 * label_rect, so the text wraps in the same width in both.
 */
#include "ui/qt/widgets/checkbox_view.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/text_label.hpp"

#include <QKeyEvent>
#include <QPainter>

namespace veltrano::ui::qt {

namespace {
constexpr int kBox = 18;
constexpr int kBoxGap = 10;
}  // namespace

CheckboxView::CheckboxView(QWidget* parent, Checkbox* model) : QCheckBox(parent), model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets layouts ask heightForWidth, so the row grows when its label wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_Hover);
    // Listens to clicked rather than toggled: setChecked from bind emits no click and so is not
    // written back to the model.
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) { model_->set_checked(checked); });
    setChecked(model_->checked());
    setEnabled(model_->enabled());
}

void CheckboxView::show_node(const Node* before, const Node& now) {
    const SlotStyle& s = now.slot_style;
    if (!before || before->slot_style.label != s.label) {
        setText(QString::fromStdString(s.label));
        updateGeometry();
    }
    if (!before || before->slot_style.text_size != s.text_size) set_text_font(this, s.text_size, false);
    // Read on each call because the fallbacks come from the palette, which can change while the
    // node stays the same.
    line_ = color_of(s.border_color, palette().color(QPalette::PlaceholderText));
    mark_ = color_of(s.focused_border_color, palette().color(QPalette::Highlight));
    update();
}

void CheckboxView::bind(const Node&) {
    if (isChecked() != model_->checked()) setChecked(model_->checked());
    if (isEnabled() != model_->enabled()) setEnabled(model_->enabled());
}

void CheckboxView::keyPressEvent(QKeyEvent* event) {
    // Return and Enter submit instead of toggling. Auto-repeat is left out, so holding the key
    // submits once.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        model_->submit();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

QSize CheckboxView::sizeHint() const {
    // Without a label the width is 4 + 18 + 2 = 24; a label 60 wide adds the gap of 10 and makes
    // it 94.
    const int label = text().isEmpty() ? 0 : kBoxGap + fontMetrics().horizontalAdvance(text());
    return {4 + kBox + label + 2, std::max(32, fontMetrics().height())};
}

// Asks for room for about eight average characters, however long the label is.
QSize CheckboxView::minimumSizeHint() const { return {4 + kBox + kBoxGap + fontMetrics().averageCharWidth() * 8, 32}; }

// Text starts at 2 + 18 + 10 = 30, so a width of 200 leaves 168 for it. The width never drops
// below 1, and the height is open-ended for measuring wrapped text.
QRect CheckboxView::label_rect(int width) const {
    const int x = 2 + kBox + kBoxGap;
    return {x, 0, std::max(1, width - x - 2), QWIDGETSIZE_MAX};
}

int CheckboxView::heightForWidth(int width) const {
    if (text().isEmpty()) return 32;
    const QRect needed = fontMetrics().boundingRect(label_rect(width), Qt::TextWordWrap, text());
    // Wrapped text of 40 gives 48; up to 24 the row keeps its usual 32.
    return std::max(32, needed.height() + 8);
}

void CheckboxView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.38);
    const QRectF box(2, (height() - kBox) / 2.0, kBox, kBox);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark_);
        painter.drawRoundedRect(box, 4, 4);
        painter.drawPixmap(box.topLeft(), icon_pixmap("CHECK", palette().color(QPalette::Window), kBox, devicePixelRatioF()));
    } else {
        painter.setPen(QPen(line_, 2));
        painter.setBrush(Qt::NoBrush);
        // The line is 2 wide and centred on its path, so moving the path in by 1 keeps it inside
        // the box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
    if (isEnabled() && (underMouse() || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isDown() ? 28 : 16));
        painter.drawEllipse(box.center(), kBox * 0.9, kBox * 0.9);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect label = label_rect(width());
    // Takes the measured width but the widget's real height, which centres the text beside the
    // box.
    painter.drawText(QRect(label.x(), 0, label.width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     text());
    if (shows_focus_ring(this)) {
        paint_focus_ring(painter, box.adjusted(-4, -4, 4, 4), 7, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
    }
}

}  // namespace veltrano::ui::qt
