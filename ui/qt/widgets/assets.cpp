/*
 * Draws SVGs from the compiled-in resources into pixmaps. Both public picture functions go through
 * render_svg, which registers the resources, looks in the shared QPixmapCache and renders on a
 * miss. Icons get a tint and fill their square; other images keep their own colours and
 * proportions.
 */
#include "ui/qt/widgets/assets.hpp"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

// Resources compiled into a static library are only registered when asked for by name.
static void register_assets_resource() { Q_INIT_RESOURCE(assets); }

namespace veltrano::ui::qt {

void ensure_assets() {
    static const bool registered = [] {
        register_assets_resource();
        return true;
    }();
    (void)registered;
}

QString icon_path(const std::string& name) {
    QString lower = QString::fromStdString(name).toLower();
    QString style = QStringLiteral("filled");
    if (lower.endsWith(QLatin1String("_outlined"))) {
        // The suffix is nine characters long, so "SHIELD_OUTLINED" leaves "shield". "INFO_OUTLINE"
        // lacks the final D and needs its own branch.
        lower.chop(9);
        style = QStringLiteral("outlined");
    } else if (lower == QLatin1String("info_outline")) {
        lower = QStringLiteral("info");
        style = QStringLiteral("outlined");
    }
    return QStringLiteral(":/assets/icons/%1/%2.svg").arg(style, lower);
}

namespace {
QPixmap render_svg(const QString& path, QSize box, qreal ratio, const QColor& tint, bool keep_proportions) {
    ensure_assets();
    // Holds everything that changes the pixels. An invalid tint leaves its part empty, so an
    // untinted picture never shares an entry with a tinted one.
    const QString key = QStringLiteral("veltrano:%1:%2x%3@%4:%5:%6")
                            .arg(path)
                            .arg(box.width())
                            .arg(box.height())
                            .arg(ratio)
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString())
                            .arg(keep_proportions);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;

    QSvgRenderer renderer(path);
    // A failure is not cached, so the next call tries the file again.
    if (!renderer.isValid() || box.isEmpty()) return {};
    QSizeF size = box;
    if (keep_proportions && !renderer.defaultSize().isEmpty()) {
        size = QSizeF(renderer.defaultSize()).scaled(QSizeF(box), Qt::KeepAspectRatio);
    }
    // Whole device pixels, at least one each way: a 200x100 image in a 50x50 box becomes 50x25,
    // and 100x50 at ratio 2.
    const QSize device(std::max(1, qRound(size.width() * ratio)), std::max(1, qRound(size.height() * ratio)));
    pixmap = QPixmap(device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
        if (tint.isValid()) {
            // Keeps the icon's shape and coverage, takes the colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(pixmap.rect(), tint);
        }
    }
    // Set after painting, because the painter above works in device pixels and would otherwise
    // scale its coordinates by the ratio.
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
}  // namespace

QPixmap icon_pixmap(const std::string& name, const QColor& color, int size, qreal ratio) {
    return render_svg(icon_path(name), QSize(size, size), ratio, color, false);
}

QPixmap svg_pixmap(const QString& path, QSize box, qreal ratio) { return render_svg(path, box, ratio, QColor(), true); }

}  // namespace veltrano::ui::qt
