// The program's icon is the shield mark as drawn now, compared as a person would see it: the same
// sizes in the same order, and every pixel within a rasteriser's rounding of the carried one. Another
// processor may round an edge pixel differently; a changed mark differs far beyond that.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace veltrano {
namespace {

// Per colour channel, alpha-premultiplied, out of 255: about 1 %.
constexpr int kChannelTolerance = 3;

struct IconImage {
    int width = 0;
    int height = 0;
    QImage image;
};

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entries of an icon file in their order, each decoded; nothing when the file is not an icon.
std::optional<std::vector<IconImage>> read_icon(const QByteArray& bytes) {
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 6 || u16(0) != 0 || u16(2) != 1) return std::nullopt;
    const int count = u16(4);
    if (bytes.size() < 6 + 16 * count) return std::nullopt;
    std::vector<IconImage> images;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const auto side = [](unsigned char byte) { return byte == 0 ? 256 : int(byte); };
        const quint32 size = u32(entry + 8);
        const quint32 offset = u32(entry + 12);
        if (offset > quint32(bytes.size()) || size > quint32(bytes.size()) - offset) return std::nullopt;
        IconImage image{side(static_cast<unsigned char>(bytes[entry])),
                        side(static_cast<unsigned char>(bytes[entry + 1])), {}};
        image.image = QImage::fromData(bytes.mid(offset, size)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        images.push_back(std::move(image));
    }
    return images;
}

// The largest difference of one channel between two images of one size.
int largest_difference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* row_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(row_a[x]) - qRed(row_b[x])),
                                std::abs(qGreen(row_a[x]) - qGreen(row_b[x])),
                                std::abs(qBlue(row_a[x]) - qBlue(row_b[x])),
                                std::abs(qAlpha(row_a[x]) - qAlpha(row_b[x]))});
        }
    }
    return largest;
}

// Draws `mark` into an icon with the tool and compares it with the carried icon; empty when alike.
std::string compare_drawn_with_carried(const QString& mark, const QTemporaryDir& dir) {
    const QString drawn_path = dir.filePath("drawn.ico");
    QProcess tool;
    tool.start(VELTRANO_MAKE_ICON, {mark, drawn_path});
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return "veltrano-make-icon failed: " + tool.readAllStandardError().toStdString();
    }
    const auto drawn = read_icon(read_all(drawn_path));
    const auto carried = read_icon(read_all(VELTRANO_ICON));
    if (!drawn || !carried) return "not an icon file";
    if (drawn->size() != carried->size()) return "another number of sizes";
    for (std::size_t i = 0; i < drawn->size(); ++i) {
        const IconImage& now = (*drawn)[i];
        const IconImage& shipped = (*carried)[i];
        const std::string at = "entry " + std::to_string(i) + " (" + std::to_string(shipped.width) + " px)";
        if (now.width != shipped.width || now.height != shipped.height) return at + ": another size or order";
        if (now.image.isNull() || shipped.image.isNull()) return at + ": does not decode";
        if (now.image.size() != QSize(now.width, now.height) || shipped.image.size() != now.image.size()) {
            return at + ": the image is not the size its entry says";
        }
        const int difference = largest_difference(now.image, shipped.image);
        if (difference > kChannelTolerance) return at + ": differs by " + std::to_string(difference) + " of 255";
    }
    return {};
}

TEST(AppIcon, IsTheShieldMarkAtEverySize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(compare_drawn_with_carried(VELTRANO_MARK, dir), "")
        << "app/veltrano.ico is not the shield mark as drawn now: run veltrano-make-icon " << VELTRANO_MARK << " "
        << VELTRANO_ICON;
}

TEST(AppIcon, ASlightlyChangedMarkIsCaught) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray svg = read_all(VELTRANO_MARK);
    ASSERT_TRUE(svg.contains("#1D75E7"));
    svg.replace("#1D75E7", "#1D75F0");  // the shield's middle blue, nine steps bluer
    const QString changed = dir.filePath("changed-mark.svg");
    QFile out(changed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(svg) == svg.size());
    out.close();
    EXPECT_NE(compare_drawn_with_carried(changed, dir), "");
}

}  // namespace
}  // namespace veltrano
