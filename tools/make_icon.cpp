// veltrano-make-icon: draws the shield mark into the program's Windows icon, one PNG image per size
// from 16 to 256 px, so that every display scale gets a crisp one.
//
//   veltrano-make-icon MARK.svg OUT.ico

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// The part of the 128-unit drawing that the shield fills, with a little air around it.
const QRectF kShieldArea(8, 6, 112, 116);

QByteArray png_of(QSvgRenderer& mark, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        mark.setViewBox(kShieldArea);
        mark.setAspectRatioMode(Qt::KeepAspectRatio);
        mark.render(&painter, QRectF(0, 0, size, size));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

void put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, qint64 value) {
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>((value >> 16) & 0xFFFF));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: veltrano-make-icon MARK.svg OUT.ico\n", stderr);
        return 2;
    }
    QSvgRenderer mark(QString::fromLocal8Bit(argv[1]));
    if (!mark.isValid()) {
        std::fprintf(stderr, "veltrano-make-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<QByteArray> images;
    for (const int size : kSizes) images.push_back(png_of(mark, size));

    // The icon file: a directory of entries, then the images. 0 stands for 256 in a byte-wide size.
    const int count = static_cast<int>(images.size());
    QByteArray icon;
    put16(icon, 0);
    put16(icon, 1);
    put16(icon, count);
    qint64 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const int size = kSizes[i];
        icon.append(static_cast<char>(size == 256 ? 0 : size)).append(static_cast<char>(size == 256 ? 0 : size));
        icon.append('\0').append('\0');
        put16(icon, 1);   // planes
        put16(icon, 32);  // bits per pixel
        put32(icon, images[i].size());
        put32(icon, offset);
        offset += images[i].size();
    }
    for (const QByteArray& image : images) icon.append(image);

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size()) {
        std::fprintf(stderr, "veltrano-make-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
