#pragma once
// The bottom navigation bar: one item per destination, icon above label, the chosen one marked.

#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/widgets/paint.hpp"

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;

namespace veltrano::ui::qt {

class NavigationBar;

class Spinner;

// One destination, its label the item's text; pressing it asks the bar to go there. While an action
// of its screen runs, a small spinner turns beside its icon.
class NavigationItem final : public Pressable {
    Q_OBJECT
public:
    NavigationItem(NavigationBar* bar, int index);
    void show_destination(const Destination& destination, bool selected);

    QAccessible::Role pressable_role() const override { return QAccessible::PageTab; }
    bool selected() const override { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_busy(bool busy);
    void place_spinner();

    NavigationBar* bar_;
    int index_;
    std::string icon_;
    bool selected_ = false;
    Spinner* spinner_ = nullptr;  // made the first time the destination is busy
};

class NavigationBar final : public QWidget, public NodeView {
    Q_OBJECT
public:
    NavigationBar(QWidget* parent, Census& census);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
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
