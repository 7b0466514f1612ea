#pragma once
// Rows and columns that do not scroll, and the rows that wrap (a row with `wrap`, the responsive row).

#include "ui/qt/widgets/layouts.hpp"
#include "ui/qt/widgets/node_view.hpp"

#include <QBoxLayout>
#include <QWidget>

namespace veltrano::ui::qt {

// Children one after the other in a box layout; what is left over stays empty at the end.
class BoxLayoutHost final : public ChildHost {
public:
    BoxLayoutHost(QWidget* owner, QBoxLayout::Direction direction);

    QWidget* host_widget() override { return owner_; }
    void insert_child(int index, QWidget* child) override;
    void remove_child(QWidget* child) override;
    void fit_child(QWidget* child, const Node& node, Fit fit) override;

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
    void fit_child(QWidget* child, const Node& node, Fit fit) override;

private:
    WrappingLayout* layout_;
};

}  // namespace veltrano::ui::qt
