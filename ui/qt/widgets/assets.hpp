#pragma once
// The compiled-in assets (icons, fonts, images), and pictures drawn from their SVGs: Material icons
// in one colour, images fitted to a box.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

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

}  // namespace veltrano::ui::qt
