#pragma once
// The filled button.

#include "ui/qt/widgets/node_view.hpp"
#include "ui/qt/widgets/pressable.hpp"

#include <QColor>
#include <QStaticText>

#include <functional>
#include <string>

namespace veltrano::ui::qt {

// Height 44, corner radius 11, the icon before the label in the label's colour.
class FilledButton final : public Pressable, public NodeView {
    Q_OBJECT
public:
    explicit FilledButton(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    void bind(const Node& now) override { on_click_ = now.on_click; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressing(ulong at) override { press_at_ = at; }
    void changeEvent(QEvent* event) override;

private:
    // Whether the click of the press made at `press_at_` counts (see Node::two_step).
    bool counts();

    // The label shaped once for measuring and drawing, until it or the font changes.
    const QStaticText& shaped_label() const;

    std::string icon_;
    QColor fill_;
    QColor ink_;
    std::function<void()> on_click_;
    bool two_step_ = false;
    // Event times (ms) of the press being made and of the last press that counted; 0: none known.
    ulong press_at_ = 0;
    ulong counted_at_ = 0;
    mutable QStaticText shaped_;
    mutable bool shaped_ready_ = false;
};

}  // namespace veltrano::ui::qt
