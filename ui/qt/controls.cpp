#include "controls.hpp"

#include "assets.hpp"
#include "colors.hpp"
#include "paint.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace veltrano::ui::qt {

namespace {

void set_ink(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

constexpr int kButtonHeight = 44;
constexpr qreal kButtonRadius = 11;
constexpr int kButtonPadding = 24;
constexpr int kButtonIconPadding = 18;
constexpr int kButtonIcon = 18;
constexpr int kButtonGap = 8;

constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 24;
constexpr int kSwitchGap = 12;
constexpr int kSwitchHeight = 32;

constexpr int kComboHeight = 48;
constexpr qreal kFieldRadius = 10;

}  // namespace

void set_text_font(QWidget* widget, double size, bool bold) {
    const int pixels = std::max(1, px(size));
    const QFont::Weight weight = bold ? QFont::Bold : QFont::Normal;
    if (widget->font().pixelSize() == pixels && widget->font().weight() == weight) return;
    // Only size and weight are set; the family still comes from the application font.
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    widget->setFont(font);
}

bool pointed_at(const QWidget* widget) { return widget->isEnabled() && widget->underMouse(); }

// ---- Pressable

Pressable::Pressable(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void Pressable::press() {
    if (!available_) return;
    pressing(0);
    click();
}

void Pressable::set_available(bool available) {
    if (available_ == available) return;
    available_ = available;
    if (focusPolicy() != Qt::NoFocus) setFocusPolicy(press_focus_policy());
    if (available && pressable()) {
        setCursor(Qt::PointingHandCursor);
    } else if (!available) {
        setDown(false);
        unsetCursor();
    }
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

bool takes_presses(const QWidget* widget) {
    const auto* control = qobject_cast<const Pressable*>(widget);
    return widget->isEnabled() && (!control || control->available());
}

void Pressable::set_label(const QString& label) {
    if (label == text()) return;
    setText(label);
    // Labels come from outside: setText made any '&' in them a shortcut, which nothing here offers.
    setShortcut(QKeySequence());
}

void Pressable::lay_out_as_widget() {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setForegroundRole(QPalette::NoRole);
    setBackgroundRole(QPalette::NoRole);
}

bool Pressable::held() const { return pressable() && available_ && isEnabled() && isDown(); }

bool Pressable::hovered() const { return pressable() && available_ && pointed_at(this); }

bool Pressable::set_veil(QPainter& painter, int over, int down) const {
    if (!held() && !hovered()) return false;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, held() ? down : over));
    return true;
}

void Pressable::mousePressEvent(QMouseEvent* event) {
    // Taken and dropped, as a disabled widget's would be: it goes to no control or column behind.
    if (!available_) return;
    // A double click's second press arrives here too (as the double-click event).
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) pressing(event->timestamp());
    QAbstractButton::mousePressEvent(event);
}

void Pressable::keyPressEvent(QKeyEvent* event) {
    // Without a press to make, keys go on to the parent, as a plain widget's would.
    if (!pressable() || !available_) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (!event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        pressing(event->timestamp());
        click();
        return;
    }
    // Space presses on its release; a held key's repeats press nothing.
    if (key == Qt::Key_Space && !event->isAutoRepeat()) pressing(event->timestamp());
    QAbstractButton::keyPressEvent(event);
}

void Pressable::keyReleaseEvent(QKeyEvent* event) {
    if (!pressable() || !available_) {
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void Pressable::enterEvent(QEnterEvent* event) {
    if (pressable()) update();
    QAbstractButton::enterEvent(event);
}

void Pressable::leaveEvent(QEvent* event) {
    if (pressable()) update();
    QAbstractButton::leaveEvent(event);
}

// ---- TextLabel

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
    if (!before || before->size != now.size || before->bold != now.bold) set_text_font(this, now.size, now.bold);
    if (!before || before->color != now.color) set_ink(this, color_of(now.color, palette().color(QPalette::WindowText)));
    fit_fixed_size(this, before, now);
}

namespace {
constexpr int kUnbounded = QWIDGETSIZE_MAX / 2;
}  // namespace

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
    width = std::max(1, width);
    if (width == laid_out_width_) return laid_out_height_;
    qreal y = 0;
    layout_.beginLayout();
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
    heights_[next_height_] = {width, height};
    next_height_ = (next_height_ + 1) % heights_.size();
    return height;
}

int TextLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right() - 2 * margin();
    return height_at(inner) + m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const {
    if (!natural_.isValid()) {
        const QMargins m = contentsMargins();
        const QSize frame(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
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
    lay_out(box.width() >= unbounded().width() ? kUnbounded : box.width());
    layout_.draw(&painter, box.topLeft());
}

// ---- FilledButton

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

// ---- SwitchToggle

SwitchToggle::SwitchToggle(QWidget* parent) : Pressable(parent) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set_text_font(this, 14, false);
    // The click left the position as it was (nextCheckState): the handler hears the other one.
    connect(this, &QAbstractButton::clicked, this, [this] {
        const auto handler = on_toggle_;
        if (handler) handler(!isChecked());
    });
}

void SwitchToggle::show_node(const Node* before, const Node& now) {
    if (!before || before->label != now.label) set_label(QString::fromStdString(now.label));
    if (isChecked() != now.on) setChecked(now.on);
    active_ = color_of(now.active_color, palette().color(QPalette::Highlight));
    ink_ = color_of(now.color, palette().color(QPalette::WindowText));
    set_available(!now.disabled);
    update();
}

QSize SwitchToggle::sizeHint() const {
    const QString label = text();
    const int text = label.isEmpty() ? 0 : kSwitchGap + fontMetrics().horizontalAdvance(label);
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
    painter.drawRoundedRect(on ? track : track.adjusted(1, 1, -1, -1), radius, radius);

    const qreal thumb = on ? 16 : 12;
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
        painter.setOpacity(1);
        paint_focus_ring(painter, track.adjusted(-4, -4, 4, 4), radius + 4, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
    }
}

// ---- FieldCombo

namespace {

constexpr int kOptionHeight = 40;
constexpr int kOptionPadding = 16;
constexpr int kOptionMark = 18;

// One option of the open list, drawn from the box's palette.
class OptionDelegate final : public QStyledItemDelegate {
public:
    explicit OptionDelegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        QFont bold = combo_->font();
        bold.setWeight(QFont::Bold);
        const int text = QFontMetrics(bold).horizontalAdvance(index.data().toString());
        // No wider than the box: the list then opens over it, within the window, and a path too long
        // for it loses its middle rather than running past the window's edge.
        return {std::min(kOptionPadding + text + 8 + kOptionMark + kOptionPadding, combo_->width()), kOptionHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette& p = combo_->palette();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(4, 2, -4, -2);
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(p.color(QPalette::Mid));
            painter->drawRoundedRect(row, 8, 8);
            painter->setBrush(p.color(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(row.left() + 2, row.top() + 8, 3, row.height() - 16), 1.5, 1.5);
        }
        const bool chosen = index.row() == combo_->currentIndex();
        QFont font = combo_->font();
        font.setWeight(chosen ? QFont::Bold : QFont::Normal);
        painter->setFont(font);
        painter->setPen(p.color(QPalette::Text));
        const QRect text(option.rect.left() + kOptionPadding, option.rect.top(),
                         option.rect.width() - 2 * kOptionPadding - kOptionMark - 8, option.rect.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideMiddle, text.width()));
        if (chosen) {
            const QPointF at(option.rect.right() - kOptionPadding - kOptionMark + 1, option.rect.center().y() - kOptionMark / 2.0 + 1);
            painter->drawPixmap(at, icon_pixmap("CHECK", p.color(QPalette::Highlight), kOptionMark, painter->device()->devicePixelRatioF()));
        }
        painter->restore();
    }

private:
    QComboBox* combo_;
};

}  // namespace

FieldCombo::FieldCombo(QWidget* parent) : QComboBox(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    setView(list);
    setItemDelegate(new OptionDelegate(this));
    colour_list();
}

void FieldCombo::colour_list() {
    // Panel background and white text; the row in reach gets the outline colour and the accent.
    const QPalette& own = palette();
    QPalette list = own;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
        list.setColor(role, own.color(QPalette::AlternateBase));
    }
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
        list.setColor(role, own.color(QPalette::Text));
    }
    for (const auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        list.setColor(role, own.color(QPalette::Mid));
    }
    list.setColor(QPalette::Highlight, own.color(QPalette::Mid));
    QAbstractItemView* items = view();
    items->setPalette(list);
    items->viewport()->setPalette(list);
    if (QWidget* popup = items->window(); popup && popup != window()) popup->setPalette(list);
}

void FieldCombo::showPopup() {
    colour_list();
    QComboBox::showPopup();
    // Qt widens the list to its longest text, past a narrow window's edge, which then cuts paths at
    // their ends; as wide as the box, the list shortens them in the middle instead.
    if (QWidget* popup = view()->window(); popup != window() && popup->width() > width()) {
        popup->setGeometry(mapToGlobal(QPoint(0, 0)).x(), popup->y(), width(), popup->height());
    }
}

void FieldCombo::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colour_list();
}

void FieldCombo::set_colors(const QColor& fill, const QColor& line) {
    if (fill == fill_ && line == line_) return;
    fill_ = fill;
    line_ = line;
    update();
}

void FieldCombo::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls; it never chooses, focused or not: the turn goes on to the page. The open
    // list is a window of its own and scrolls its items itself.
    event->ignore();
}

QSize FieldCombo::sizeHint() const { return {QComboBox::sizeHint().width() + 24, kComboHeight}; }

QSize FieldCombo::minimumSizeHint() const { return {QComboBox::minimumSizeHint().width(), kComboHeight}; }

void FieldCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focused = hasFocus();
    painter.setBrush(fill_.isValid() ? fill_ : palette().color(QPalette::Base));
    painter.setPen(QPen(focused ? palette().color(QPalette::Highlight) : (line_.isValid() ? line_ : palette().color(QPalette::Mid)),
                        focused ? 2 : 1));
    painter.drawRoundedRect(focused ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, kFieldRadius, kFieldRadius);
    if (!focused && pointed_at(this)) paint_hover_line(painter, QRectF(rect()), kFieldRadius, palette().color(QPalette::Text));

    constexpr int arrow = 24;
    const QColor muted = palette().color(QPalette::PlaceholderText);
    painter.drawPixmap(QPointF(width() - 12 - arrow, (height() - arrow) / 2.0),
                       icon_pixmap("ARROW_DROP_DOWN", muted, arrow, devicePixelRatioF()));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(face_box(), Qt::AlignLeft | Qt::AlignVCenter, face_text());
}

QRect FieldCombo::face_box() const {
    constexpr int arrow = 24;
    return {14, 0, width() - 14 - 12 - arrow - 4, height()};
}

QString FieldCombo::face_text() const {
    // Paths tell installations apart by their ends as often as by their starts: a path that does not
    // fit loses its middle.
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, face_box().width());
}

// ---- Dropdown

Dropdown::Dropdown(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)), combo_(new FieldCombo(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(caption_);
    layout->addWidget(combo_);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setTextInteractionFlags(Qt::NoTextInteraction);
    set_text_font(caption_, 12, false);
    set_ink(caption_, palette().color(QPalette::PlaceholderText));
    // The caption labels the list for assistive technology too.
    caption_->setBuddy(combo_);
    setFocusProxy(combo_);
    // Long paths must not make the dropdown wider than a narrow window.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(8);
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        // `activated` comes from the user only; programmatic changes never reach the handler.
        user_picked_ = true;
        const auto handler = on_select_;
        if (handler && index >= 0) handler(combo_->itemData(index).toString().toStdString());
    });
}

QSize Dropdown::sizeHint() const {
    const QSize natural = QWidget::sizeHint();
    return {preferred_width_.value_or(natural.width()), natural.height()};
}

void Dropdown::show_node(const Node* before, const Node& now) {
    if (!before || before->label != now.label) {
        caption_->setText(QString::fromStdString(now.label));
        caption_->setVisible(!now.label.empty());
        combo_->setAccessibleName(QString::fromStdString(now.label));
    }
    const bool new_options = !before || before->options != now.options;
    if (new_options) {
        const QSignalBlocker quiet(combo_);
        combo_->clear();
        for (const Option& option : now.options) {
            combo_->addItem(QString::fromStdString(option.text), QString::fromStdString(option.key));
        }
    }
    if (new_options || before->selected_key != now.selected_key) select(now.selected_key);
    combo_->set_colors(color_of(now.fill), color_of(now.border_color));
    sync_enabled(this, now);
    if (before ? before->width != now.width : now.width.has_value()) {
        preferred_width_ = now.width ? std::optional<int>(px(*now.width)) : std::nullopt;
        setMinimumWidth(0);
        setMaximumWidth(preferred_width_.value_or(QWIDGETSIZE_MAX));
        updateGeometry();
    }
}

void Dropdown::bind(const Node& now) {
    on_select_ = now.on_select;
    if (user_picked_) {
        // Until a render confirms it, the node's choice is what shows.
        user_picked_ = false;
        select(now.selected_key);
    }
}

void Dropdown::select(const std::optional<std::string>& key) {
    int index = -1;
    if (key) {
        const QString wanted = QString::fromStdString(*key);
        // Keys may repeat: the current item stays when it already carries the key.
        index = combo_->currentIndex() >= 0 && combo_->currentData().toString() == wanted ? combo_->currentIndex()
                                                                                          : combo_->findData(wanted);
    }
    if (combo_->currentIndex() != index) {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(index);
    }
}

}  // namespace veltrano::ui::qt
