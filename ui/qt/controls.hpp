#pragma once
// Leaf controls: text, the filled button, the switch and the dropdown.

#include "accessibility.hpp"
#include "node_view.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStaticText>
#include <QTextLayout>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace veltrano::ui::qt {

// Applies a text node's size and weight (400 or 700 only) to a font.
void set_text_font(QWidget* widget, double size, bool bold);

// Whether the pointer rests on an enabled control: what the hover looks of every control read.
bool pointed_at(const QWidget* widget);

// A text that is shown, never interpreted. It wraps at word boundaries, and anywhere inside a word
// too long for its line, so a long word from outside never widens the window; or, in places that
// hold one line, it is cut with an ellipsis. It lays itself out (a QLabel only in name, for the
// accessibility it brings), and keeps its line breaks for the few widths that layouts ask about.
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
    bool hasHeightForWidth() const override { return !elide_; }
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

    bool elide_ = false;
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
class FilledButton final : public QAbstractButton, public NodeView, public Pressable {
    Q_OBJECT
public:
    explicit FilledButton(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_click_ = now.on_click; }

    bool pressable() const override { return true; }
    // Assistive technology's press has no time: it always counts.
    void press() override {
        press_at_ = 0;
        click();
    }
    QString pressable_name() const override { return label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the click of the press made at `press_at_` counts (see Node::two_step).
    bool counts();

    // The label shaped once for measuring and drawing, until it or the font changes.
    const QStaticText& shaped_label() const;

    QString label_;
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

// A painted toggle with its label beside it. It shows the node's position and never moves by
// itself: a click only reports the position asked for, and the next render moves it.
class SwitchToggle final : public QAbstractButton, public NodeView, public Pressable {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_toggle_ = now.on_toggle; }

    bool pressable() const override { return true; }
    void press() override { click(); }
    QAccessible::Role pressable_role() const override { return QAccessible::CheckBox; }
    QString pressable_name() const override { return label_; }
    std::optional<bool> toggle_state() const override { return on_; }

    bool is_on() const { return on_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString label_;
    bool on_ = false;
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
