/*
 * Splits the bar between items, which hold the label, icon and selected mark of one destination,
 * and the bar, which holds the navigation handler and the colours they share. Each item keeps a
 * plain pointer to its bar and its own index, the two things it needs to report a choice. The bar
 * takes part in the node tree as a view, while the items are ordinary widgets it lists itself.
 */
#pragma once
// The bottom navigation bar: one item per destination, icon above label, the chosen one marked.

#include "accessibility.hpp"
#include "node_view.hpp"
#include "press_gesture.hpp"
#include "paint.hpp"

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;

namespace veltrano::ui::qt {

class NavigationBar;

class NavigationItem final : public QWidget, public Pressable {
    Q_OBJECT
public:
    NavigationItem(NavigationBar* bar, int index);
    void show_destination(const Destination& destination, bool selected);

    // True for the selected item too, so the current destination can still be pressed.
    bool pressable() const override { return true; }
    void press() override;
    QAccessible::Role pressable_role() const override { return QAccessible::PageTab; }
    QString pressable_name() const override { return label_; }
    bool selected() const override { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    NavigationBar* bar_;
    int index_;
    QString label_;
    std::string icon_;
    bool selected_ = false;
    PressGesture gesture_;
};

class NavigationBar final : public QWidget, public NodeView {
    Q_OBJECT
public:
    NavigationBar(QWidget* parent, Census& census);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    // Replaces the stored handler and touches no widget. A node with an empty handler leaves this
    // one empty, and calling an empty std::function throws.
    void bind(const Node& now) override { on_navigate_ = now.on_navigate; }
    void focus_chain(std::vector<QWidget*>& out) override;

    void choose(int index);
    const std::vector<NavigationItem*>& items() const { return items_; }

    // Colours the items read when they paint.
    QColor ink, active_ink, selected_ink, indicator;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Census& census_;
    QHBoxLayout* layout_;
    std::vector<NavigationItem*> items_;
    BoxLook look_;
    std::function<void(int)> on_navigate_;
};

}  // namespace veltrano::ui::qt
