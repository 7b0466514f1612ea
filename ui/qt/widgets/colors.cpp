/*
 * Reads colours from text and derives new ones channel by channel, keeping the first colour's
 * alpha. Channel steps are cut to whole numbers, not rounded.
 */
#include "ui/qt/widgets/colors.hpp"

#include <QWidget>

#include <QString>

namespace veltrano::ui::qt {

QColor color_of(const std::string& text, const QColor& fallback) {
    if (text.empty()) return fallback;
    const QColor color = QColor::fromString(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
    return color.isValid() ? color : fallback;
}

QColor lighter_by(const QColor& color, double amount) {
    // Covers a share of the distance to 255: 105 by 0.5 gives 105 + 75 = 180.
    const auto mix = [amount](int c) { return c + static_cast<int>((255 - c) * amount); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha());
}

QColor darker_by(const QColor& color, double amount) {
    const auto mix = [amount](int c) { return c - static_cast<int>(c * amount); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha());
}

QColor mixed(const QColor& color, const QColor& towards, double amount) {
    // The difference may be negative: 200 towards 100 by 0.25 gives 175.
    const auto mix = [amount](int a, int b) { return a + static_cast<int>((b - a) * amount); };
    return QColor(mix(color.red(), towards.red()), mix(color.green(), towards.green()), mix(color.blue(), towards.blue()),
                  color.alpha());
}

void set_ink(QWidget* widget, const QColor& color) {
    // Works on a copy of the current palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace veltrano::ui::qt
