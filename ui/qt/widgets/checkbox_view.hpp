#pragma once
// The widget of the controller's persistent checkbox, kept by the page as the text fields are.

#include "ui/controls.hpp"
#include "ui/qt/widgets/node_view.hpp"

#include <QCheckBox>

namespace veltrano::ui::qt {

class CheckboxView final : public QCheckBox, public NodeView {
    Q_OBJECT
public:
    CheckboxView(QWidget* parent, Checkbox* model);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override;

    QSize sizeHint() const override;
    // The label wraps in a narrow window rather than pushing the page wider.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QRect label_rect(int width) const;
    Checkbox* model_;
    QColor line_, mark_;
};

}  // namespace veltrano::ui::qt
