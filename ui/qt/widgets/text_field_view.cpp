#include "ui/qt/widgets/text_field_view.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/widgets/colors.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/text_label.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <limits>

namespace veltrano::ui::qt {

namespace {
constexpr int kFieldHeight = 56;
constexpr int kBareFieldHeight = 48;
constexpr int kCaptionSize = 12;

const QString kReveal = QStringLiteral("비밀번호 표시");
const QString kConceal = QStringLiteral("비밀번호 숨기기");
}  // namespace

IconButton::IconButton(QWidget* parent) : Pressable(parent) {
    // Tab reaches it, a click does not take the focus away from the field being typed in.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

void IconButton::set_icon(std::string name) {
    icon_ = std::move(name);
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (set_veil(painter, 16, 28)) painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    constexpr int side = 22;
    QColor ink = palette().color(QPalette::PlaceholderText);
    if (!isEnabled()) ink.setAlphaF(0.5);
    painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                       icon_pixmap(icon_, ink, side, devicePixelRatioF()));
    if (shows_focus_ring(this)) paint_focus_ring(painter, rect(), width() / 2.0, palette().color(QPalette::Highlight), palette().color(QPalette::Window));
}

TextFieldView::TextFieldView(QWidget* parent, TextField* model)
    : QWidget(parent), model_(model), edit_(new QLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    edit_->setFrame(false);
    edit_->setAutoFillBackground(false);
    QPalette clear = edit_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(clear);
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);

    // The client sets no limit of its own; QLineEdit's default would cut a paste at 32,767 characters.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    edit_->setDragEnabled(false);
    if (model_->password()) {
        edit_->setEchoMode(QLineEdit::Password);
        reveal_ = new IconButton(this);
        layout->addWidget(reveal_);
        set_revealed(false);
        connect(reveal_, &QAbstractButton::clicked, this,
                [this] { set_revealed(edit_->echoMode() == QLineEdit::Password); });
        // Hidden, Qt exports nothing of a password; shown, any selection would go to the primary
        // selection and copy and cut to the clipboard. So the shown password cannot be selected.
        connect(edit_, &QLineEdit::selectionChanged, this, [this] {
            if (!selecting_ && edit_->echoMode() == QLineEdit::Normal && edit_->hasSelectedText()) edit_->deselect();
        });
    }

    // Every change of the text, whatever made it; the model's own, applied in bind(), is not reported.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (applying_) return;
        model_->edit(text.toStdString());
        update();
    });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { model_->submit(); });
    apply_model_text();
    apply_enabled();
}

void TextFieldView::apply_model_text() {
    applying_ = true;
    edit_->setText(QString::fromStdString(model_->text()));
    applying_ = false;
}

void TextFieldView::apply_enabled() {
    const bool enabled = model_->enabled();
    edit_->setEnabled(enabled);
    if (reveal_) {
        reveal_->setEnabled(enabled);
        if (!enabled) set_revealed(false);
    }
}

void TextFieldView::set_revealed(bool revealed) {
    if (revealed) edit_->deselect();
    edit_->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    reveal_->set_icon(revealed ? "VISIBILITY_OFF" : "VISIBILITY");
    reveal_->setAccessibleName(revealed ? kConceal : kReveal);
}

void TextFieldView::show_node(const Node*, const Node& now) {
    const SlotStyle& s = now.slot_style;
    const QPalette& p = palette();
    fill_ = color_of(s.fill, p.color(QPalette::Base));
    line_ = color_of(s.border_color, p.color(QPalette::Mid));
    focus_line_ = color_of(s.focused_border_color, p.color(QPalette::Highlight));
    if (!styled_ || s.text_size != style_.text_size || style_.label.empty() != s.label.empty()) {
        set_text_font(edit_, s.text_size, false);
        const bool captioned = !s.label.empty();
        // The edit spans the whole height so a click anywhere types; its text sits under the caption.
        layout()->setContentsMargins(14, 0, reveal_ ? 6 : 14, 0);
        edit_->setTextMargins(0, captioned ? 18 : 0, 0, 0);
        setFixedHeight(captioned ? kFieldHeight : kBareFieldHeight);
    }
    if (!styled_ || s.label != style_.label || s.hint != style_.hint) {
        edit_->setAccessibleName(QString::fromStdString(s.label.empty() ? s.hint : s.label));
    }
    if (!styled_ || s.description != style_.description) edit_->setAccessibleDescription(QString::fromStdString(s.description));
    style_ = s;
    styled_ = true;
    update_hint();
    update();
}

void TextFieldView::bind(const Node&) {
    // Compared as the edit holds it: a text that is not valid UTF-8 is not taken in again each time.
    if (edit_->text() != QString::fromStdString(model_->text())) {
        apply_model_text();
        update();
    }
    if (edit_->isEnabled() != model_->enabled() || (reveal_ && reveal_->isEnabled() != model_->enabled())) {
        apply_enabled();
        update();
    }
}

void TextFieldView::focus_chain(std::vector<QWidget*>& out) {
    out.push_back(edit_);
    if (reveal_) out.push_back(reveal_);
}

void TextFieldView::update_hint() {
    // With a caption resting in the field, the hint would sit on top of it; it shows once the
    // caption has floated up, as the field takes focus.
    const bool show = style_.label.empty() || edit_->hasFocus();
    const QString hint = show ? QString::fromStdString(style_.hint) : QString();
    if (edit_->placeholderText() != hint) edit_->setPlaceholderText(hint);
}

bool TextFieldView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update_hint();
        update();
    }
    if (watched == edit_ && event->type() == QEvent::KeyPress && reveal_ && edit_->echoMode() == QLineEdit::Normal) {
        // The keys that delete by selecting first, done here without a selection anyone could read.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool to_end = key->matches(QKeySequence::DeleteEndOfLine);
        if ((to_end || key->matches(QKeySequence::DeleteCompleteLine)) && !edit_->isReadOnly()) {
            const int from = to_end ? edit_->cursorPosition() : 0;
            selecting_ = true;
            edit_->setSelection(from, static_cast<int>(edit_->text().size()) - from);
            edit_->del();
            selecting_ = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextFieldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!edit_->isEnabled()) painter.setOpacity(0.5);
    const bool focused = edit_->hasFocus();
    const qreal width_of_line = focused ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(width_of_line / 2, width_of_line / 2, -width_of_line / 2, -width_of_line / 2);
    painter.setBrush(fill_);
    painter.setPen(QPen(focused ? focus_line_ : line_, width_of_line));
    painter.drawRoundedRect(box, style_.radius, style_.radius);

    if (style_.label.empty()) return;
    const QString caption = QString::fromStdString(style_.label);
    const bool floated = focused || !edit_->text().isEmpty();
    QFont font = edit_->font();
    font.setPixelSize(floated ? kCaptionSize : std::max(1, px(style_.text_size)));
    painter.setFont(font);
    painter.setPen(floated && focused ? focus_line_ : palette().color(QPalette::PlaceholderText));
    const QRect line = floated ? QRect(14, 8, width() - 28, kCaptionSize + 4) : QRect(14, 0, width() - 28, height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, caption);
}

}  // namespace veltrano::ui::qt
