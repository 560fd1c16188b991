#pragma once

#include <QtGlobal>
#include <vector>

namespace wq {

// An icon as a .gpi file holds it: 8 bits per pixel with its palette, at most 24 by 24 pixels,
// one colour standing for transparency.
struct GpiBitmap {
    static constexpr int kMaxSide = 24;
    static constexpr quint32 kMagenta = 0xFF00FF;

    int width = 0;
    int height = 0;
    std::vector<quint32> palette; // 0xRRGGBB, at most 256 entries
    std::vector<uchar> pixels;    // palette indices, width by height, top row first
    quint32 transparentColour = kMagenta;

    bool operator==(const GpiBitmap&) const = default;
};

// The program's own icon: a red map pin.
const GpiBitmap& builtInGpiIcon();

} // namespace wq
