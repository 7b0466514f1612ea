#pragma once
// The column that scrolls, and where things stand in it.

#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/node_view.hpp"

#include <QScrollArea>

namespace veltrano::ui::qt {

// A column that scrolls vertically; frameless and see-through, so its parent's paint shows.
// It takes the focus only from a click or from the page, never from Tab: the focus rests here when a
// new screen starts or when the focused control can no longer hold it.
//
// It can hold room that its content does not fill, so that a control keeps its place on screen when
// the column alone could not scroll far enough: room above a child (where something went) and room
// below the content (where it ran short). The room is let go when the user scrolls or the column
// changes size; see ScrollAnchors.
class ScrollColumn final : public QScrollArea, public NodeView {
    Q_OBJECT
public:
    explicit ScrollColumn(QWidget* parent);
    QWidget* widget() override { return this; }
    // What scrolls (QScrollArea::widget, which the node view's widget() hides).
    QWidget* content() const { return content_; }
    void show_node(const Node* before, const Node& now) override;
    ChildHost* child_host() override { return &host_; }
    // A place in the keyboard's walk, not a stop.
    void focus_chain(std::vector<QWidget*>& out) override { out.push_back(this); }

    // Room held above `child` (a child of the content) and below the content.
    void hold(QWidget* child, int above, int below);
    int held_above() const { return host_.gap(); }
    QWidget* held_before() const { return host_.gap_before(); }
    int held_below() const;

protected:
    // Tab is the page's to handle, and the page scrolls the focused control into view itself.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void resizeEvent(QResizeEvent* event) override;

private:
    // The user scrolled (the wheel, the bar, the keys) or the column changed size: what it held goes,
    // once the scroll is done.
    void let_go();
    void let_go_now();

    QWidget* content_;
    BoxLayoutHost host_;
    bool letting_go_ = false;
    QSize window_size_;
};

// Runs the layouts waiting to run (a layout's change can ask for another's), so that where things
// stand is known before anything paints.
void run_pending_layouts();

// Room left around what is scrolled into view.
inline constexpr int kRevealMargin = 16;

// Where `widget` stands in the column's content.
int top_in(const ScrollColumn* column, const QWidget* widget);
// Whether `widget` is shown inside the column's content.
bool shown_in(const ScrollColumn* column, const QWidget* widget);
// `widget`'s box in the column's content.
QRect box_in(const ScrollColumn* column, const QWidget* widget);
// `value` when it shows `box` whole; else the nearest value that does, with the margin, or that shows
// its top when it is taller than the view.
int value_showing(int value, const QRect& box, int view);
// Scrolls the column that holds `widget` by as little as shows it, unless it shows already.
void reveal(QWidget* widget);

}  // namespace veltrano::ui::qt
