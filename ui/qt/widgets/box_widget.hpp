#pragma once
// The painted container.

#include "ui/qt/widgets/accessibility.hpp"
#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/widgets/paint.hpp"
#include "ui/qt/widgets/pressable.hpp"

#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace veltrano::ui::qt {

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
    void fit_child(QWidget* child, const Node& node, Fit fit) override;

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
