#pragma once
// The widget of the controller's persistent text fields. The page makes one per model and moves it
// to wherever a slot places it, so typed text, focus and the cursor survive every render.

#include "ui/controls.hpp"
#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/widgets/pressable.hpp"

#include <QLineEdit>

#include <string>

namespace veltrano::ui::qt {

// A small painted icon button (the password field's reveal toggle), named by its accessible name.
class IconButton final : public Pressable {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent);
    void set_icon(std::string name);

    QString pressable_name() const override { return accessibleName(); }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string icon_;
};

// A filled field: rounded frame, floating caption, the line edit, and for passwords a reveal toggle.
class TextFieldView final : public QWidget, public NodeView {
    Q_OBJECT
public:
    TextFieldView(QWidget* parent, TextField* model);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    // Takes the model's text and enabled state.
    void bind(const Node& now) override;
    void focus_chain(std::vector<QWidget*>& out) override;

    QLineEdit* edit() const { return edit_; }
    IconButton* reveal_button() const { return reveal_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_revealed(bool revealed);
    void update_hint();
    // Shows the model's text and enabled state (the reveal toggle follows the field).
    void apply_model_text();
    void apply_enabled();

    TextField* model_;
    QLineEdit* edit_;
    IconButton* reveal_ = nullptr;
    SlotStyle style_;
    bool styled_ = false;
    QColor fill_, line_, focus_line_;
    // The model's text is being put in the edit: not a change to report back.
    bool applying_ = false;
    // A deletion of the shown password selects for a moment; that selection is left alone.
    bool selecting_ = false;
};

}  // namespace veltrano::ui::qt
