#pragma once
// The kinds that hold other nodes: the painted container, rows, columns (plain or scrolling), the
// wrapping row and the responsive row.

#include "accessibility.hpp"
#include "controls.hpp"
#include "layouts.hpp"
#include "node_view.hpp"
#include "paint.hpp"

#include <QBoxLayout>
#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace veltrano::ui::qt {

// Children one after the other in a box layout; what is left over stays empty at the end.
class BoxLayoutHost final : public ChildHost {
public:
    BoxLayoutHost(QWidget* owner, QBoxLayout::Direction direction);

    QWidget* host_widget() override { return owner_; }
    void insert_child(int index, QWidget* child) override;
    void remove_child(QWidget* child) override;
    void fit_child(QWidget* child, const Node& node) override;

    void set_spacing(double spacing);
    // A row's vertical alignment; the reconciler refits the children after changing it.
    void set_row_alignment(Align align) { row_alignment_ = align; }

    // Empty room `height` high just before `child` (none when 0), which is not a child: the place a
    // scrolled column keeps for what went above the control the user is on.
    void set_gap(QWidget* child, int height);
    int gap() const;
    // The child the gap stands before, or nullptr.
    QWidget* gap_before() const;

private:
    // The trailing stretch takes the free space unless a child expands into it.
    void settle_trailing_stretch();
    // The layout's index of the child at `index`: the gap is not counted as a child.
    int layout_index(int index) const;

    QWidget* owner_;
    QBoxLayout* layout_;
    QSpacerItem* gap_ = nullptr;
    Align row_alignment_ = Align::start;
};

// A row or a column that does not scroll.
class RowOrColumn final : public QWidget, public NodeView {
    Q_OBJECT
public:
    RowOrColumn(QWidget* parent, Kind kind);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    ChildHost* child_host() override { return &host_; }

private:
    BoxLayoutHost host_;
};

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

// A row that wraps its children onto more lines: a row with `wrap` (FlowLayout) or a responsive row
// (ResponsiveLayout).
class WrappingBox final : public QWidget, public NodeView, public ChildHost {
    Q_OBJECT
public:
    WrappingBox(QWidget* parent, Kind kind);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    ChildHost* child_host() override { return this; }

    QWidget* host_widget() override { return this; }
    void insert_child(int index, QWidget* child) override;
    void remove_child(QWidget* child) override;
    void fit_child(QWidget* child, const Node& node) override;

private:
    WrappingLayout* layout_;
};

// The painted box with at most one child; with a click handler it acts as a button, named by the
// texts inside it.
class BoxWidget final : public Pressable, public NodeView, public ChildHost {
    Q_OBJECT
public:
    explicit BoxWidget(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override;
    ChildHost* child_host() override { return this; }

    QWidget* host_widget() override { return this; }
    void insert_child(int index, QWidget* child) override;
    void remove_child(QWidget* child) override;
    void fit_child(QWidget* child, const Node& node) override;

    bool pressable() const override { return static_cast<bool>(on_click_); }
    QString pressable_name() const override { return pressable() ? texts_inside(this) : QString(); }
    // An entry of a navigation is a tab, selected while its screen shows.
    QAccessible::Role pressable_role() const override {
        return current_ ? QAccessible::PageTab : Pressable::pressable_role();
    }
    bool selected() const override { return current_.value_or(false); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void set_clickable(bool clickable);
    // The next (or previous) clickable box beside this one in its parent, or nullptr.
    QWidget* clickable_sibling(bool forward) const;

    QVBoxLayout* layout_;
    BoxLook look_;
    std::function<void()> on_click_;
    std::optional<bool> current_;
};

}  // namespace veltrano::ui::qt
