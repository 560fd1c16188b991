/*
 * Converts between geographic positions, fractions of the world square and pixels at a zoom level,
 * and lists the tiles under a pixel rectangle. Zoom levels and latitudes are clamped on the way
 * in, so callers may pass values out of range.
 */
#include "map/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wq {

namespace {

constexpr double kEquatorMetres = 40075016.685578488; // 2 pi times the sphere's 6378137 m

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

double wrapUnit(double x)
{
    const double wrapped = x - std::floor(x);
    // A tiny negative x gives 1.0 after the subtraction.
    return wrapped >= 1.0 ? 0.0 : wrapped;
}

WorldPoint project(GeoPosition position)
{
    const double latitude = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude);
    const double sine = std::sin(radians(latitude));
    // The clamped latitude keeps the sine short of 1 and -1, where this would divide by zero or
    // take the logarithm of zero. The equator has sine 0 and gives 0.5.
    const double y = 0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi);
    // Longitude 180 comes to 1.0 and wraps to 0, the same place as -180.
    return WorldPoint{wrapUnit(position.longitude / 360.0 + 0.5), std::clamp(y, 0.0, 1.0)};
}

GeoPosition unproject(WorldPoint point)
{
    const double y = std::clamp(point.y, 0.0, 1.0);
    // The inverse of project: y = 0 gives atan(sinh(pi)), the top latitude, and y = 0.5 the
    // equator.
    const double latitude = degrees(std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))));
    return GeoPosition{latitude, wrapUnit(point.x) * 360.0 - 180.0};
}

double worldPixels(int zoom)
{
    return std::ldexp(double(kTileSize), clampZoom(zoom));
}

int clampZoom(int zoom)
{
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double metresPerPixel(double latitude, int zoom)
{
    // The projection stretches the ground away from the equator, so a pixel at 60° covers half the
    // distance it does there.
    return kEquatorMetres * std::cos(radians(std::clamp(latitude, -kMaxLatitude, kMaxLatitude))) / worldPixels(zoom);
}

QList<PlacedTile> tilesCovering(const QRectF& area, int zoom)
{
    zoom = clampZoom(zoom);
    const int count = 1 << zoom;
    const int left = int(std::floor(area.left() / kTileSize));
    // The right edge is exclusive: an area from 0 to 512 covers columns 0 and 1, not 2.
    const int right = int(std::ceil(area.right() / kTileSize)) - 1;
    const int top = std::max(0, int(std::floor(area.top() / kTileSize)));
    const int bottom = std::min(count - 1, int(std::ceil(area.bottom() / kTileSize)) - 1);
    QList<PlacedTile> tiles;
    if (area.isEmpty() || right < left || bottom < top)
        return tiles;
    tiles.reserve(qsizetype(right - left + 1) * (bottom - top + 1));
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            // The remainder of a negative column is negative in C++, hence the added count: at
            // zoom 2, column -1 becomes tile 3.
            const int x = ((column % count) + count) % count;
            tiles.append(PlacedTile{TileKey{zoom, x, row}, QPointF(double(column) * kTileSize, double(row) * kTileSize)});
        }
    }
    // Moved back by half a tile, so that comparing top left corners gives the distance between
    // centres.
    const QPointF centre = area.center() - QPointF(kTileSize / 2.0, kTileSize / 2.0);
    const auto distance = [&centre](const PlacedTile& tile) {
        const QPointF d = tile.topLeft - centre;
        return d.x() * d.x() + d.y() * d.y();
    };
    std::stable_sort(tiles.begin(), tiles.end(),
                     [&distance](const PlacedTile& a, const PlacedTile& b) { return distance(a) < distance(b); });
    return tiles;
}

} // namespace wq
