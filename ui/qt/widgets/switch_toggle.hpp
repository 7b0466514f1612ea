#pragma once
// The switch.

#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/widgets/pressable.hpp"

#include <QColor>

#include <functional>

namespace veltrano::ui::qt {

// A painted toggle with its label beside it. Its checked state is the node's position and never
// moves by itself: a click only reports the position asked for, and the next render moves it.
class SwitchToggle final : public Pressable, public NodeView {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_toggle_ = now.on_toggle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QColor active_;
    QColor ink_;
    std::function<void(bool)> on_toggle_;
};

}  // namespace veltrano::ui::qt
