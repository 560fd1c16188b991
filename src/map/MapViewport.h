#pragma once

#include "map/WebMercator.h"

#include <QSizeF>
#include <optional>
#include <vector>

namespace wq {

// The part of the world square that markers occupy: `left` from 0 to 1 and `width` up to 1, so
// that a group of points on both sides of the 180th meridian is one narrow box across it.
struct WorldBounds {
    double left = 0;
    double width = 0;
    double top = 0;
    double height = 0;

    bool operator==(const WorldBounds&) const = default;
};

// The smallest box around the points, across the 180th meridian when that is narrower; nothing
// for no points.
std::optional<WorldBounds> boundsOf(const std::vector<WorldPoint>& points);

// What a map view shows: the world point at its centre, the zoom level and the view's size in
// pixels. The view never leaves the world at the top or bottom (unless the whole world is
// smaller than the view, which then centres it); east and west it goes round the world.
class MapViewport {
public:
    MapViewport() = default;
    MapViewport(QSizeF size, WorldPoint centre, int zoom);

    QSizeF size() const { return size_; }
    WorldPoint centre() const { return centre_; }
    int zoom() const { return zoom_; }
    double worldPixels() const { return wq::worldPixels(zoom_); }

    void setSize(QSizeF size);
    void centreOn(WorldPoint point);
    // Moves the view by `pixels`; a positive x brings land from the east into sight.
    void panBy(QPointF pixels);
    // Zooms in (positive steps) or out, keeping the world point under `viewPoint` where it is.
    void zoomAbout(QPointF viewPoint, int steps);
    // The largest zoom up to `maxZoom` that shows the whole box with `margin` pixels around it,
    // centred on it.
    void fit(const WorldBounds& bounds, double margin, int maxZoom);

    // The view's rectangle in world pixels at its zoom; x may run past either edge of the world.
    QRectF worldArea() const;
    // Where a world point shows: its copy nearest the centre of the view.
    QPointF toView(WorldPoint point) const;
    WorldPoint toWorld(QPointF viewPoint) const;
    // Whether the point lies at least `margin` pixels inside the view.
    bool shows(WorldPoint point, double margin = 0) const;

    bool operator==(const MapViewport&) const = default;

private:
    void keepInWorld();

    QSizeF size_{1, 1};
    WorldPoint centre_;
    int zoom_ = 2;
};

} // namespace wq
