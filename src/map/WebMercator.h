#pragma once

#include <QHashFunctions>
#include <QList>
#include <QPointF>
#include <QRectF>

namespace wq {

// The square world of the slippy maps: at zoom z it is 256 * 2^z pixels wide and high, x grows
// east from 180° W and y south from the latitude where the square ends (about 85.05° N).
inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 0;
inline constexpr int kMaxZoom = 19;
// atan(sinh(pi)) in degrees: the latitude at the top and bottom of the square.
inline constexpr double kMaxLatitude = 85.05112877980659;

// A point of the world square as fractions of its side, both from 0 to 1; x wraps around.
struct WorldPoint {
    double x = 0.5;
    double y = 0.5;

    bool operator==(const WorldPoint&) const = default;
};

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPosition&) const = default;
};

// Latitude clamped to the square, longitude taken round the world.
WorldPoint project(GeoPosition position);
// Longitude from -180 up to (not including) 180.
GeoPosition unproject(WorldPoint point);

// x brought into [0, 1).
double wrapUnit(double x);
// Side of the world square in pixels at `zoom`.
double worldPixels(int zoom);
int clampZoom(int zoom);
// Ground distance of one pixel at `latitude` and `zoom`, in metres.
double metresPerPixel(double latitude, int zoom);

// One tile of a zoom level: x from 0 to 2^zoom - 1 west to east, y north to south.
struct TileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileKey&) const = default;
};

inline size_t qHash(const TileKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.zoom, key.x, key.y);
}

// A tile where it lies in a rectangle of world pixels: `topLeft` counts the world copies to the
// west and east of the first one, so the same tile may be placed once per copy.
struct PlacedTile {
    TileKey key;
    QPointF topLeft;

    bool operator==(const PlacedTile&) const = default;
};

// The tiles of `zoom` that cover `area` (world pixels at that zoom, x free to run past either
// edge of the world), nearest the centre of the area first. Rows beyond the top and bottom of
// the world have no tiles.
QList<PlacedTile> tilesCovering(const QRectF& area, int zoom);

} // namespace wq
