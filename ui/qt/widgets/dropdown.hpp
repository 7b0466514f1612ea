#pragma once
// The dropdown: a caption above a painted combo box.

#include "ui/qt/widgets/node_view.hpp"

#include <QColor>
#include <QComboBox>
#include <QLabel>

#include <functional>
#include <optional>
#include <string>

namespace veltrano::ui::qt {

// The dropdown's box: a filled, rounded frame with the chosen text and an arrow. Its list opens in
// the panel colours with white text, the row under the pointer or the keys marked with an accent bar,
// the chosen option bold with a check mark. The list is a window of its own, which takes nothing from
// the page's palette by itself, so it is given the box's.
class FieldCombo final : public QComboBox {
    Q_OBJECT
public:
    explicit FieldCombo(QWidget* parent);
    void set_colors(const QColor& fill, const QColor& line);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    // The chosen option as the box shows it, shortened in the middle when it does not fit.
    QString face_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void colour_list();
    QRect face_box() const;

    QColor fill_;
    QColor line_;
};

// A caption above a combo box. The keys are the items' data; only the user's choices are reported.
class Dropdown final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit Dropdown(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override;
    void focus_chain(std::vector<QWidget*>& out) override { out.push_back(combo_); }

    QComboBox* combo() const { return combo_; }
    // A set width is the widest the dropdown gets; a narrower window shrinks it.
    QSize sizeHint() const override;

private:
    void select(const std::optional<std::string>& key);
    std::optional<int> preferred_width_;

    QLabel* caption_;
    FieldCombo* combo_;
    std::function<void(std::string)> on_select_;
    // The user picked something the node has not confirmed yet.
    bool user_picked_ = false;
};

}  // namespace veltrano::ui::qt
