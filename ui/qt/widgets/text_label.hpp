#pragma once
// A text node's widget, and the font every text of a node takes.

#include "ui/qt/widgets/node_view.hpp"

#include <QLabel>
#include <QTextLayout>

#include <array>
#include <utility>

namespace veltrano::ui::qt {

// Applies a text node's size and weight (400 or 700 only) to a font.
void set_text_font(QWidget* widget, double size, bool bold);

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

}  // namespace veltrano::ui::qt
