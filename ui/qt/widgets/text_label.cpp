/*
 * Sizes and paints a text that either wraps or is cut to one line. show_node() takes over what
 * changed in the node, and forget_layout() drops what was derived from the old text, font or
 * elision. The size queries then refill those caches on demand through unbounded(), height_at()
 * and lay_out(), which share the one layout_ with paintEvent(). Because of that sharing, layout_
 * holds whichever width was asked for last.
 */
#include "ui/qt/widgets/text_label.hpp"

#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"

#include <QPainter>

#include <algorithm>

namespace veltrano::ui::qt {

void set_text_font(QWidget* widget, double size, bool bold) {
    // QFont refuses a pixel size of zero or less, so tiny sizes end at 1.
    const int pixels = std::max(1, px(size));
    const QFont::Weight weight = bold ? QFont::Bold : QFont::Normal;
    // Setting an equal font again could send a font change, for which a TextLabel throws its
    // layout away.
    if (widget->font().pixelSize() == pixels && widget->font().weight() == weight) return;
    // Only size and weight are set; the family still comes from the application font.
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    widget->setFont(font);
}

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TextLabel::show_node(const Node* before, const Node& now) {
    if (!before || before->value != now.value) {
        setText(QString::fromStdString(now.value));
        forget_layout();
    }
    if (!before || before->elide != now.elide) {
        elide_ = now.elide;
        forget_layout();
    }
    // A cut text that expands gives way to the texts beside it and shows what its row leaves.
    const QSizePolicy::Policy across = now.elide != Elide::none && now.expand ? QSizePolicy::Ignored : QSizePolicy::Preferred;
    if (sizePolicy().horizontalPolicy() != across) {
        QSizePolicy policy = sizePolicy();
        policy.setHorizontalPolicy(across);
        setSizePolicy(policy);
    }
    // No forget_layout() here: a font that really changes arrives in changeEvent(), which calls
    // it.
    if (!before || before->size != now.size || before->bold != now.bold) set_text_font(this, now.size, now.bold);
    if (!before || before->color != now.color) set_ink(this, color_of(now.color, palette().color(QPalette::WindowText)));
    fit_fixed_size(this, before, now);
}

namespace {
// So wide that in practice only the text's own line breaks end a line.
constexpr int kUnbounded = QWIDGETSIZE_MAX / 2;
}  // namespace

// An invalid QSize marks a size as not yet computed. updateGeometry() makes the parent layout ask
// for the sizes again, and update() repaints even if they come out equal.
void TextLabel::forget_layout() {
    layout_ready_ = false;
    laid_out_width_ = -1;
    unbounded_ = QSize();
    natural_ = QSize();
    minimum_ = QSize();
    heights_.fill({-1, 0});
    updateGeometry();
    update();
}

int TextLabel::lay_out(int width) const {
    if (!layout_ready_) {
        QString shown = text();
        // Line breaks as the text layout knows them.
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout_.setText(shown);
        layout_.setFont(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
        // Keeps the shaped glyphs after a layout, for drawing.
        layout_.setCacheEnabled(true);
        layout_ready_ = true;
        laid_out_width_ = -1;
    }
    // Margins wider than the widget leave a zero or negative width here.
    width = std::max(1, width);
    if (width == laid_out_width_) return laid_out_height_;
    qreal y = 0;
    layout_.beginLayout();
    // Lines are stacked from y = 0 until the text runs out: three lines of 18 px start at 0, 18
    // and 36 and give a height of 54.
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_.endLayout();
    laid_out_width_ = width;
    laid_out_height_ = static_cast<int>(std::ceil(y));
    return laid_out_height_;
}

QSize TextLabel::unbounded() const {
    if (!unbounded_.isValid()) {
        // The height comes first because lay_out() fills the layout that maximumWidth() is read
        // from. An empty text has no width but keeps the height of one line.
        const int height = text().isEmpty() ? fontMetrics().height() : lay_out(kUnbounded);
        unbounded_ = QSize(text().isEmpty() ? 0 : static_cast<int>(std::ceil(layout_.maximumWidth())), height);
    }
    return unbounded_;
}

int TextLabel::height_at(int width) const {
    if (elide_ != Elide::none) return fontMetrics().height();
    // Most texts fit where they stand: their height is known without another layout.
    if (width >= unbounded().width()) return unbounded().height();
    for (const auto& [known, height] : heights_) {
        if (known == width) return height;
    }
    const int height = lay_out(width);
    // The slots are reused in turn, 0, 1, 2, 3 and 0 again, so a fifth width replaces the oldest.
    heights_[next_height_] = {width, height};
    next_height_ = (next_height_ + 1) % heights_.size();
    return height;
}

int TextLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // Both kinds of margin come off before the text is measured and go back on below: 100 wide
    // with contents margins of 4 and a margin() of 2 leaves 88.
    const int inner = width - m.left() - m.right() - 2 * margin();
    return height_at(inner) + m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const {
    if (!natural_.isValid()) {
        const QMargins m = contentsMargins();
        const QSize frame(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
        // A cut text still asks for its full width, so the ellipsis appears only when the layout
        // gives less.
        natural_ = QSize(unbounded().width(), elide_ != Elide::none ? fontMetrics().height() : unbounded().height()) + frame;
    }
    return natural_;
}

QSize TextLabel::minimumSizeHint() const {
    if (!minimum_.isValid()) {
        // A word longer than this wraps inside itself rather than widen what holds the text.
        const int narrowest = std::min(sizeHint().width(), 10 * fontMetrics().averageCharWidth());
        // As tall as the text unbounded: layouts that ask the height for a width get the rest.
        minimum_ = QSize(narrowest, sizeHint().height());
    }
    return minimum_;
}

void TextLabel::changeEvent(QEvent* event) {
    // Also catches fonts set from elsewhere, whose glyph widths would not match the kept layout.
    if (event->type() == QEvent::FontChange) forget_layout();
    QLabel::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (elide_ != Elide::none) {
        const Qt::TextElideMode mode = elide_ == Elide::middle ? Qt::ElideMiddle : Qt::ElideRight;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, fontMetrics().elidedText(text(), mode, box.width()));
        return;
    }
    // A size query may have left layout_ at another width, so it is set again before drawing; if
    // the width is unchanged this costs nothing. The choice mirrors height_at(): a text 120 wide
    // in a box of 200 is drawn from the unbounded layout, so the lines painted match the height
    // reported.
    lay_out(box.width() >= unbounded().width() ? kUnbounded : box.width());
    layout_.draw(&painter, box.topLeft());
}

}  // namespace veltrano::ui::qt
