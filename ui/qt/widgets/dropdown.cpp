#include "ui/qt/widgets/dropdown.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/text_label.hpp"

#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace veltrano::ui::qt {

namespace {

constexpr int kComboHeight = 48;
constexpr qreal kFieldRadius = 10;

}  // namespace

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
