#pragma once
// What the host knows of each kind of control, in one table: the widget it makes, which nodes that
// widget can go on showing, which nodes are alike enough to be one control in two renders, and how
// it sits in a row or a column. The widget brings itself up to date (NodeView::show_node).
// Adding a kind is one row here.

#include "ui/qt/widgets/node_view.hpp"

namespace veltrano::ui::qt {

struct ControlKind {
    Kind kind;
    // A new widget for `node`, a child of `parent`.
    NodeView* (*make)(const Node& node, QWidget* parent, Census& census);
    // Whether the widget made for `before` can show `now`, a node of the same kind.
    bool (*same_widget)(const Node& before, const Node& now);
    // Whether `a` and `b`, which the same widget can show, are alike: the traits that rarely change
    // with the state (a box's paint, a line's spacing, a text's size), not its words.
    bool (*alike)(const Node& a, const Node& b);
    // In a column, it keeps its natural width instead of taking the column's.
    bool (*keeps_natural_width)(const Node& node);
    // In a row, it takes the row's full height whatever the row's alignment.
    bool (*fills_row_height)(const Node& node);
};

const ControlKind& control_kind(Kind kind);

// Whether a node can keep the widget that showed `before`.
bool same_widget_kind(const Node& before, const Node& now);
// Whether two nodes are alike enough to be the same control in two renders.
bool alike(const Node& a, const Node& b);
// How a child sits in its parent's layout; a fixed width or height decides first.
bool keeps_natural_width(const Node& node);
bool fills_row_height(const Node& node);
Fit fit_of(const Node& node);

}  // namespace veltrano::ui::qt
