#include "ui/qt/widgets/scroll_column.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

// A slim rounded handle on a faint track, in the page's colours, instead of the style's grey bar:
// the track in the outline colour, the handle in the muted text colour, brighter under the pointer
// and in the accent while dragged.
class SlimScrollBar final : public QScrollBar {
public:
    SlimScrollBar() : QScrollBar(Qt::Vertical) { setAttribute(Qt::WA_Hover); }
    QSize sizeHint() const override { return {10, QScrollBar::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const bool pointed = underMouse() || isSliderDown();
        const qreal breadth = pointed ? 8 : 6;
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

}  // namespace

ScrollColumn::ScrollColumn(QWidget* parent)
    : QScrollArea(parent), content_(new QWidget), host_(content_, QBoxLayout::TopToBottom) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

void ScrollColumn::hold(QWidget* child, int above, int below) {
    host_.set_gap(child, above);
    QLayout* layout = content_->layout();
    const QMargins margins(0, 0, 0, std::max(below, 0));
    if (layout->contentsMargins() != margins) layout->setContentsMargins(margins);
}

int ScrollColumn::held_below() const { return content_->layout()->contentsMargins().bottom(); }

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
    const int was = bar->value();
    const bool out_of_sight = below_room && below_room->y() <= was;
    hold(nullptr, 0, 0);
    run_pending_layouts();
    bar->setValue(out_of_sight ? was - above : was);
}

void ScrollColumn::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Only the window's own change of size counts: the column also changes width by its scroll bar's
    // when the bar comes or goes, which holding room can cause.
    if (window()->size() == window_size_) return;
    window_size_ = window()->size();
    let_go();
}

void run_pending_layouts() {
    for (int pass = 0; pass < 16; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

int top_in(const ScrollColumn* column, const QWidget* widget) { return widget->mapTo(column->content(), QPoint(0, 0)).y(); }

bool shown_in(const ScrollColumn* column, const QWidget* widget) {
    return widget && column->content()->isAncestorOf(widget) && widget->isVisibleTo(column->content());
}

QRect box_in(const ScrollColumn* column, const QWidget* widget) { return {QPoint(0, top_in(column, widget)), widget->size()}; }

int value_showing(int value, const QRect& box, int view) {
    if (box.top() >= value && box.bottom() < value + view) return value;
    if (box.height() + 2 * kRevealMargin >= view) return box.top() - kRevealMargin;
    return std::clamp(value, box.bottom() + 1 + kRevealMargin - view, box.top() - kRevealMargin);
}

void reveal(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* column = qobject_cast<ScrollColumn*>(up)) {
            QScrollBar* bar = column->verticalScrollBar();
            bar->setValue(value_showing(bar->value(), box_in(column, widget), column->viewport()->height()));
            return;
        }
    }
}

}  // namespace veltrano::ui::qt
