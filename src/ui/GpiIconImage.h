#pragma once

#include "formats/gpi/GpiBitmap.h"

#include <QImage>
#include <QString>
#include <optional>

namespace wq {

// A picture as a .gpi icon: at most 24 by 24 pixels in its own proportions, 8 bits per pixel
// with a palette of the colours it uses, transparent pixels magenta. Empty for a null image.
std::optional<GpiBitmap> gpiIconFromImage(const QImage& image);

// The same for a picture file (BMP, PNG or any other kind Qt reads); empty when it cannot be read.
std::optional<GpiBitmap> loadGpiIcon(const QString& path);

// The icon as an image, its transparent colour see-through, for showing it.
QImage imageOfGpiIcon(const GpiBitmap& icon);

} // namespace wq
