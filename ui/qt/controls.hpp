#pragma once
// Leaf controls: text, the pressable control and the filled button and switch built on it, and the
// dropdown.

#include "node_view.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QStaticText>
#include <QTextLayout>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QPainter;

namespace veltrano::ui::qt {

// Applies a text node's size and weight (400 or 700 only) to a font.
void set_text_font(QWidget* widget, double size, bool bold);

// Whether the pointer rests on an enabled control: what the hover looks of every control read.
bool pointed_at(const QWidget* widget);

// Every painted control that is pressed as a button: a left click that starts and ends on it,
// Enter or Return on the key's press, Space on its release; a held key's repeats press nothing.
// Assistive technology sees it by its role, name and states, and presses it as a click would.
class Pressable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Pressable(QWidget* parent);

    // Whether pressing does anything now; a container without a click handler is just a box.
    virtual bool pressable() const { return true; }
    // Its name for assistive technology when none is set: its text.
    virtual QString pressable_name() const { return text(); }
    // A button, or a check box when it has a position.
    virtual QAccessible::Role pressable_role() const { return isCheckable() ? QAccessible::CheckBox : QAccessible::Button; }
    virtual bool selected() const { return false; }
    // Assistive technology's press, which has no event time.
    void press();

    // A control its node disables is unavailable rather than disabled: it looks and acts disabled (no
    // press, no key, no hover; assistive technology hears it unavailable), yet keeps the keyboard
    // focus and its place in the keyboard's order, which Qt lets no disabled widget do. A click does
    // not focus it, and the page's Tab passes it by.
    void set_available(bool available);
    bool available() const { return available_; }

protected:
    // Shows `label` as it is: an '&' in it marks no shortcut.
    void set_label(const QString& label);
    // Laid out and coloured as a plain widget, for one that holds or paints more than a button: a
    // button's size policy is a fixed height, and its palette roles would colour the texts inside it.
    void lay_out_as_widget();
    // A press begins, made at event time `at` (ms; 0: unknown).
    virtual void pressing(ulong at) { (void)at; }
    // The pointer holds it down, or rests on it; both only while it takes presses.
    bool held() const;
    bool hovered() const;
    // Readies `painter` for the light veil of the pointer: no pen, white at alpha `over` while
    // hovered or `down` while held. False when there is none to draw.
    bool set_veil(QPainter& painter, int over, int down) const;

    bool hitButton(const QPoint& pos) const override {
        return pressable() && available_ && QAbstractButton::hitButton(pos);
    }
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The focus policy of a control that takes presses: Tab only while it is unavailable.
    Qt::FocusPolicy press_focus_policy() const { return available_ ? Qt::StrongFocus : Qt::TabFocus; }

private:
    bool available_ = true;
};

// Whether `widget` takes presses and keys now: enabled, and not a control standing unavailable.
bool takes_presses(const QWidget* widget);

// A text that is shown, never interpreted. It wraps at word boundaries, and anywhere inside a word
// too long for its line, so a long word from outside never widens the window; or, in places that
// hold one line, it is cut with an ellipsis, at its end or in its middle. It lays itself out (a
// QLabel only in name, for the accessibility it brings), and keeps its line breaks for the few
// widths that layouts ask about.
class TextLabel final : public QLabel, public NodeView {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    // The text on as few lines as it has: in a row it takes the width it needs and wraps only when
    // the row is short of space.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return elide_ == Elide::none; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out `width` wide, or unbounded (one line per line it has); its height. Each
    // layout shapes the text anew, so a text that fits is laid out once, unbounded, and kept.
    int lay_out(int width) const;
    // The text's width and height unbounded.
    QSize unbounded() const;
    // The height of the text `width` wide.
    int height_at(int width) const;
    void forget_layout();

    Elide elide_ = Elide::none;
    mutable QTextLayout layout_;
    mutable bool layout_ready_ = false;
    mutable int laid_out_width_ = -1;
    mutable int laid_out_height_ = 0;
    mutable QSize unbounded_;
    mutable QSize natural_;
    mutable QSize minimum_;
    // Heights for the last widths asked about: layouts ask the same few over and over.
    mutable std::array<std::pair<int, int>, 4> heights_{};
    mutable std::size_t next_height_ = 0;
};

// Height 44, corner radius 11, the icon before the label in the label's colour.
class FilledButton final : public Pressable, public NodeView {
    Q_OBJECT
public:
    explicit FilledButton(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_click_ = now.on_click; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressing(ulong at) override { press_at_ = at; }
    void changeEvent(QEvent* event) override;

private:
    // Whether the click of the press made at `press_at_` counts (see Node::two_step).
    bool counts();

    // The label shaped once for measuring and drawing, until it or the font changes.
    const QStaticText& shaped_label() const;

    std::string icon_;
    QColor fill_;
    QColor ink_;
    std::function<void()> on_click_;
    bool two_step_ = false;
    // Event times (ms) of the press being made and of the last press that counted; 0: none known.
    ulong press_at_ = 0;
    ulong counted_at_ = 0;
    mutable QStaticText shaped_;
    mutable bool shaped_ready_ = false;
};

// A painted toggle with its label beside it. Its checked state is the node's position and never
// moves by itself: a click only reports the position asked for, and the next render moves it.
class SwitchToggle final : public Pressable, public NodeView {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_toggle_ = now.on_toggle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QColor active_;
    QColor ink_;
    std::function<void(bool)> on_toggle_;
};

// The dropdown's box: a filled, rounded frame with the chosen text and an arrow. Its list opens in
// the panel colours with white text, the row under the pointer or the keys marked with an accent bar,
// the chosen option bold with a check mark. The list is a window of its own, which takes nothing from
// the page's palette by itself, so it is given the box's.
class FieldCombo final : public QComboBox {
    Q_OBJECT
public:
    explicit FieldCombo(QWidget* parent);
    void set_colors(const QColor& fill, const QColor& line);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    // The chosen option as the box shows it, shortened in the middle when it does not fit.
    QString face_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void colour_list();
    QRect face_box() const;

    QColor fill_;
    QColor line_;
};

// A caption above a combo box. The keys are the items' data; only the user's choices are reported.
class Dropdown final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit Dropdown(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override;
    void focus_chain(std::vector<QWidget*>& out) override { out.push_back(combo_); }

    QComboBox* combo() const { return combo_; }
    // A set width is the widest the dropdown gets; a narrower window shrinks it.
    QSize sizeHint() const override;

private:
    void select(const std::optional<std::string>& key);
    std::optional<int> preferred_width_;

    QLabel* caption_;
    FieldCombo* combo_;
    std::function<void(std::string)> on_select_;
    // The user picked something the node has not confirmed yet.
    bool user_picked_ = false;
};

}  // namespace veltrano::ui::qt
