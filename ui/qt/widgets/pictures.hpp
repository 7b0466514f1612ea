#pragma once
// The picture widgets: a Material icon, an SVG image from the assets, the spinner, and the spacer,
// which shows only room.

#include "ui/qt/widgets/node_view.hpp"

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <string>

namespace veltrano::ui::qt {

class IconView final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit IconView(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    QColor color_;
    int size_ = 0;
};

class ImageView final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};

// A circular progress indicator without a value. It only animates while it is shown.
class Spinner final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
    bool animating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QBasicTimer timer_;
    QElapsedTimer clock_;
    QColor color_;
    double stroke_ = 3;
};

class SpacerView final : public QWidget, public NodeView {
    Q_OBJECT
public:
    explicit SpacerView(QWidget* parent);
    QWidget* widget() override { return this; }
    void show_node(const Node* before, const Node& now) override;
};

}  // namespace veltrano::ui::qt
