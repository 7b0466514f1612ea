#pragma once
// What the reconciler needs of every widget that shows a node.

#include "ui/node.hpp"

#include <QWidget>

class QLayout;

#include <vector>

namespace veltrano::ui::qt {

// Widgets made and let go by one page; tests read it to prove a render reused what it could.
struct Census {
    int created = 0;
    int removed = 0;
};

// How a child sits in its parent's layout, as its kind has it; a fixed width or height decides first.
struct Fit {
    // In a column, it keeps its natural width instead of taking the column's.
    bool natural_width = false;
    // In a row, it takes the row's full height whatever the row's alignment.
    bool row_height = false;
};

// A widget that lays out the widgets of a node's children.
class ChildHost {
public:
    virtual ~ChildHost() = default;
    // The widget the children's widgets belong to.
    virtual QWidget* host_widget() = 0;
    virtual void insert_child(int index, QWidget* child) = 0;
    virtual void remove_child(QWidget* child) = 0;
    // Applies what a child's node asks of its parent (expansion, alignment, spans). Called when the
    // child is inserted and whenever its look changed.
    virtual void fit_child(QWidget* child, const Node& node, Fit fit) = 0;
};

class NodeView {
public:
    virtual ~NodeView() = default;
    virtual QWidget* widget() = 0;
    // Shows `now`; `before` is the node shown until now, or nullptr right after creation. Only called
    // when the look changed, so implementations compare fields to touch nothing that stayed.
    virtual void show_node(const Node* before, const Node& now) = 0;
    // Takes the handlers of `now`. Called on every update: handlers change without changing the look.
    virtual void bind(const Node& now) { (void)now; }
    virtual ChildHost* child_host() { return nullptr; }
    // The widgets that may hold the focus inside this one, in order: Tab stops at those that take it
    // from Tab; the others are places (a scrolled column) the focus may rest on.
    virtual void focus_chain(std::vector<QWidget*>& out) {
        if (widget()->focusPolicy() & Qt::TabFocus) out.push_back(widget());
    }
};

// Sets or lifts a fixed width and height.
void fix_size(QWidget* widget, std::optional<double> width, std::optional<double> height);
// The node's fixed size, set when it differs from the one shown before (`before` may be nullptr).
void fit_fixed_size(QWidget* widget, const Node* before, const Node& now);
// Assistive technology reads a widget's children in the order they were made: a child put into a
// layout between others takes its place in that order too, so what is read follows the screen.
void keep_reading_order(QLayout* layout, QWidget* child);
// Enables or disables the widget as the node asks; the widget's own state is the only record.
void sync_enabled(QWidget* widget, const Node& now);

}  // namespace veltrano::ui::qt
