/*
 * Shows a row of destinations and reports the one chosen. `show_node` sets the bar's colours
 * first, then matches the number of items to the node's destinations and refreshes each item in
 * place. Items read the colours from the bar when they paint, and a busy item's spinner takes its
 * colour during the refresh, so that order matters. A click runs from the item through `choose` to
 * the bar's handler, while Left and Right only move the focus.
 */
#include "ui/qt/widgets/navigation_bar.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/pictures.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace veltrano::ui::qt {

namespace {
constexpr int kBarHeight = 80;
constexpr int kIndicatorWidth = 56;
constexpr int kIndicatorHeight = 32;
constexpr int kIcon = 24;
constexpr int kLabelSize = 12;
constexpr int kPillTop = 12;
// The busy mark: a spinner in the room the indicator leaves right of the icon.
constexpr int kBusySpinner = 12;
constexpr int kBusyGap = 2;
}  // namespace

NavigationItem::NavigationItem(NavigationBar* bar, int index) : Pressable(bar), bar_(bar), index_(index) {
    lay_out_as_widget();
    setAttribute(Qt::WA_Hover);
    set_text_font(this, kLabelSize, false);
    connect(this, &QAbstractButton::clicked, this, [this] { bar_->choose(index_); });
}

void NavigationItem::show_destination(const Destination& destination, bool selected) {
    set_label(QString::fromStdString(destination.label));
    icon_ = destination.icon;
    if (selected != selected_) {
        selected_ = selected;
        set_text_font(this, kLabelSize, selected);
    }
    const QString description = QString::fromStdString(destination.description);
    if (accessibleDescription() != description) setAccessibleDescription(description);
    show_busy(destination.busy);
    update();
}

// The spinner is made the first time the item is busy, then hidden and shown again as needed.
void NavigationItem::show_busy(bool busy) {
    if (!busy) {
        // Hidden, it stops turning.
        if (spinner_) spinner_->hide();
        return;
    }
    if (!spinner_) {
        spinner_ = new Spinner(this);
        // Presses go to the item beneath.
        spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Passing no earlier node has the spinner shown afresh each time, so it picks up the bar's
    // present `active_ink`.
    spinner_->show_node(nullptr, spinner(kBusySpinner, 2, bar_->active_ink.name().toStdString()));
    place_spinner();
    spinner_->show();
}

void NavigationItem::place_spinner() {
    if (!spinner_) return;
    // In an item 100 wide the spinner lands at x = 64, y = 22. It ends at 76, just inside the
    // indicator, which runs from 22 to 78.
    spinner_->move(width() / 2 + kIcon / 2 + kBusyGap, kPillTop + (kIndicatorHeight - kBusySpinner) / 2);
}

void NavigationItem::resizeEvent(QResizeEvent* event) {
    // The spinner is placed by hand from the item's width, so each resize has to move it.
    place_spinner();
    Pressable::resizeEvent(event);
}

void NavigationItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill((width() - kIndicatorWidth) / 2.0, kPillTop, kIndicatorWidth, kIndicatorHeight);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar_->indicator);
        painter.drawRoundedRect(pill, kIndicatorHeight / 2.0, kIndicatorHeight / 2.0);
    }
    // Painted over the indicator but before the icon and label, which keep their own colours.
    if (set_veil(painter, 12, 24)) painter.drawRoundedRect(pill, kIndicatorHeight / 2.0, kIndicatorHeight / 2.0);
    const QColor icon_ink = selected_ ? bar_->active_ink : bar_->ink;
    painter.drawPixmap(QPointF((width() - kIcon) / 2.0, pill.center().y() - kIcon / 2.0),
                       icon_pixmap(icon_, icon_ink, kIcon, devicePixelRatioF()));
    painter.setPen(selected_ ? bar_->selected_ink : bar_->ink);
    // The indicator ends at 12 + 32 = 44, so the label's line runs from 48 to 66, within the bar's
    // 80.
    const QRect line(0, static_cast<int>(pill.bottom()) + 4, width(), kLabelSize + 6);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    // The ring stands 4 outside the indicator, and its radius grows by the same 4 to keep the
    // curves parallel.
    if (shows_focus_ring(this)) paint_focus_ring(painter, pill.adjusted(-4, -4, 4, 4), kIndicatorHeight / 2.0 + 4, bar_->active_ink, palette().color(QPalette::Window));
}

void NavigationItem::keyPressEvent(QKeyEvent* event) {
    // Arrows move between the destinations; only Enter or Space chooses one.
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
        const auto& items = bar_->items();
        const int next = index_ + (key == Qt::Key_Right ? 1 : -1);
        // There is no wrapping round: at either end the focus stays, yet the key still counts as
        // handled.
        if (next >= 0 && next < static_cast<int>(items.size())) focus_from_keyboard(items[static_cast<std::size_t>(next)]);
        return;
    }
    // The other arrows are the page's, not a button's walk of the focus.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // Ignoring the event hands it on to the parent widget; a plain return would swallow it.
        event->ignore();
        return;
    }
    Pressable::keyPressEvent(event);
}

NavigationBar::NavigationBar(QWidget* parent, Census& census)
    : QWidget(parent), census_(census), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(8, 0, 8, 0);
    layout_->setSpacing(8);
    setFixedHeight(kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavigationBar::show_node(const Node* before, const Node& now) {
    const QPalette& p = palette();
    ink = color_of(now.color, p.color(QPalette::PlaceholderText));
    active_ink = color_of(now.active_color, p.color(QPalette::Highlight));
    selected_ink = p.color(QPalette::WindowText);
    indicator = color_of(now.fill, p.color(QPalette::Button));
    look_ = BoxLook::of(now);
    // The palette's colour steps in only when the node gives neither a fill nor stops.
    if (!look_.fill.isValid() && look_.stops.empty()) look_.fill = p.color(QPalette::AlternateBase);

    // Items are added and removed at the end only, so the index each got when made stays its place
    // among the destinations.
    while (items_.size() > now.destinations.size()) {
        NavigationItem* item = items_.back();
        items_.pop_back();
        layout_->removeWidget(item);
        item->hide();
        // Deletion waits for the event loop, because the item may be the one whose click handler
        // led to this render. Until then it is out of the layout and hidden.
        item->deleteLater();
        ++census_.removed;
    }
    while (items_.size() < now.destinations.size()) {
        auto* item = new NavigationItem(this, static_cast<int>(items_.size()));
        ++census_.created;
        items_.push_back(item);
        layout_->addWidget(item, 1);
        item->show();
    }
    // Every item is refreshed on each render, even if its destination is the same, since the bar's
    // colours may have changed. A `selected_index` that matches no item leaves none selected.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->show_destination(now.destinations[i], static_cast<int>(i) == now.selected_index);
    }
    sync_enabled(this, now);
    (void)before;
    update();
}

void NavigationBar::focus_chain(std::vector<QWidget*>& out) { out.insert(out.end(), items_.begin(), items_.end()); }

void NavigationBar::choose(int index) {
    // A copy, because the handler may cause a render that replaces `on_navigate_` while it is
    // still running.
    const auto handler = on_navigate_;
    if (handler && isEnabled()) handler(index);
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_box(painter, rect(), look_);
}

}  // namespace veltrano::ui::qt
