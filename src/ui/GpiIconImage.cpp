#include "ui/GpiIconImage.h"

#include <QHash>

namespace wq {

namespace {

constexpr QRgb kOpaqueMagenta = 0xFFFF00FF;

// Scaled down to fit, every pixel either opaque or magenta.
QImage flattened(const QImage& image)
{
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.width() > GpiBitmap::kMaxSide || argb.height() > GpiBitmap::kMaxSide)
        argb = argb.scaled(GpiBitmap::kMaxSide, GpiBitmap::kMaxSide, Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            row[x] = qAlpha(row[x]) < 128 ? kOpaqueMagenta : (row[x] | 0xFF000000);
    }
    return argb.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::optional<GpiBitmap> gpiIconFromImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Exact colours while the picture has no more than a palette holds, the nearest of a
    // colour cube (which has magenta) otherwise.
    const QImage indexed = flattened(image).convertToFormat(
        QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> table = indexed.colorTable();
    GpiBitmap icon;
    icon.width = indexed.width();
    icon.height = indexed.height();
    // Only the colours in use go into the palette, numbered as they first appear.
    QHash<int, uchar> renumbered;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            auto it = renumbered.find(row[x]);
            if (it == renumbered.end()) {
                it = renumbered.insert(row[x], uchar(icon.palette.size()));
                icon.palette.push_back(table.value(row[x]) & 0xFFFFFF);
            }
            icon.pixels.push_back(*it);
        }
    }
    return icon;
}

std::optional<GpiBitmap> loadGpiIcon(const QString& path)
{
    return gpiIconFromImage(QImage(path));
}

QImage imageOfGpiIcon(const GpiBitmap& icon)
{
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const quint32 colour = icon.palette.at(icon.pixels.at(std::size_t(y * icon.width + x)));
            image.setPixel(x, y, colour == icon.transparentColour ? 0 : (0xFF000000 | colour));
        }
    }
    return image;
}

} // namespace wq
