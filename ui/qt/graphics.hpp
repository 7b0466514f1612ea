#pragma once
// Pictures: Material icons tinted at draw time, SVG images from the assets, the spinner, spacers.

#include "node_view.hpp"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <string>

namespace veltrano::ui::qt {

// Registers the compiled-in assets (icons, fonts, images); safe to call more than once.
void ensure_assets();

// Where a Material icon name's SVG is: "SHIELD_OUTLINED" → outlined/shield.svg,
// "INFO_OUTLINE" → outlined/info.svg, anything else → filled/<lower case>.svg.
QString icon_path(const std::string& name);

// The icon `size` logical pixels square in one colour, at the device pixel ratio; null when the
// icon is unknown. Rendered once per name, size, colour and ratio.
QPixmap icon_pixmap(const std::string& name, const QColor& color, int size, qreal ratio);

// An SVG file fitted into `box` keeping its proportions; null when it cannot be read.
QPixmap svg_pixmap(const QString& path, QSize box, qreal ratio);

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
