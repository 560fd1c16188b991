/*
 * Keeps the visible part of a world map as a size, a centre and a zoom, and converts between view
 * pixels and world coordinates that run from 0 to 1 on both axes. The world repeats horizontally
 * but ends at top and bottom. Each change of size, centre or zoom finishes in keepInWorld, so the
 * conversions can rely on a centre within those limits. boundsOf supplies the box that fit shows.
 */
#include "map/MapViewport.h"

#include <algorithm>
#include <cmath>

namespace wq {

std::optional<WorldBounds> boundsOf(const std::vector<WorldPoint>& points)
{
    if (points.empty())
        return std::nullopt;
    std::vector<double> xs;
    xs.reserve(points.size());
    double top = 1;
    double bottom = 0;
    for (const WorldPoint& p : points) {
        xs.push_back(wrapUnit(p.x));
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Sorting puts neighbours side by side, so the gaps can be compared in one pass. For x of 0.05
    // and 0.95 the gap across the seam is 0.1 and the inner one 0.9, so the box starts at 0.95 and
    // is 0.1 wide.
    std::sort(xs.begin(), xs.end());
    // The box is the world less its widest empty stretch, which may be the one across the seam.
    double widestGap = xs.front() + 1 - xs.back();
    double left = xs.front();
    for (size_t i = 1; i < xs.size(); ++i) {
        const double gap = xs[i] - xs[i - 1];
        if (gap > widestGap) {
            widestGap = gap;
            left = xs[i];
        }
    }
    // The left edge plus the width may exceed 1 when the box crosses the seam.
    return WorldBounds{left, 1 - widestGap, top, bottom - top};
}

MapViewport::MapViewport(QSizeF size, WorldPoint centre, int zoom) : size_(size), centre_(centre), zoom_(clampZoom(zoom))
{
    keepInWorld();
}

void MapViewport::setSize(QSizeF size)
{
    size_ = size;
    keepInWorld();
}

void MapViewport::centreOn(WorldPoint point)
{
    centre_ = point;
    keepInWorld();
}

void MapViewport::panBy(QPointF pixels)
{
    centre_.x += pixels.x() / worldPixels();
    centre_.y += pixels.y() / worldPixels();
    keepInWorld();
}

void MapViewport::zoomAbout(QPointF viewPoint, int steps)
{
    const int zoom = clampZoom(zoom_ + steps);
    if (zoom == zoom_)
        return;
    // The anchor must be taken before zoom_ changes, as toWorld uses the current scale. The centre
    // is then placed so that the anchor falls under the same pixel, unless keepInWorld has to
    // shift it vertically.
    const WorldPoint anchor = toWorld(viewPoint);
    const QPointF offset = viewPoint - QPointF(size_.width() / 2, size_.height() / 2);
    zoom_ = zoom;
    centre_ = WorldPoint{anchor.x - offset.x() / worldPixels(), anchor.y - offset.y() / worldPixels()};
    keepInWorld();
}

void MapViewport::fit(const WorldBounds& bounds, double margin, int maxZoom)
{
    // A margin wider than the view would give a negative size, so at least one pixel is kept.
    const double width = std::max(1.0, size_.width() - 2 * margin);
    const double height = std::max(1.0, size_.height() - 2 * margin);
    int zoom = clampZoom(maxZoom);
    while (zoom > kMinZoom
           && (bounds.width * wq::worldPixels(zoom) > width || bounds.height * wq::worldPixels(zoom) > height))
        --zoom;
    zoom_ = zoom;
    // A centre beyond 1, from a box across the seam, is wrapped by keepInWorld.
    centre_ = WorldPoint{bounds.left + bounds.width / 2, bounds.top + bounds.height / 2};
    keepInWorld();
}

QRectF MapViewport::worldArea() const
{
    const double side = worldPixels();
    return QRectF(centre_.x * side - size_.width() / 2, centre_.y * side - size_.height() / 2, size_.width(),
                  size_.height());
}

QPointF MapViewport::toView(WorldPoint point) const
{
    // Subtracting the nearest whole number picks the copy of the point closest to the centre: a
    // difference of 0.98 becomes -0.02, just to the left.
    double dx = point.x - centre_.x;
    dx -= std::round(dx);
    const double side = worldPixels();
    return QPointF(size_.width() / 2 + dx * side, size_.height() / 2 + (point.y - centre_.y) * side);
}

WorldPoint MapViewport::toWorld(QPointF viewPoint) const
{
    const double side = worldPixels();
    return WorldPoint{wrapUnit(centre_.x + (viewPoint.x() - size_.width() / 2) / side),
                      std::clamp(centre_.y + (viewPoint.y() - size_.height() / 2) / side, 0.0, 1.0)};
}

bool MapViewport::shows(WorldPoint point, double margin) const
{
    const QPointF at = toView(point);
    return at.x() >= margin && at.y() >= margin && at.x() <= size_.width() - margin
           && at.y() <= size_.height() - margin;
}

void MapViewport::keepInWorld()
{
    // Horizontally the centre only wraps. Vertically it stays half a view from the edges: a view
    // 600 pixels high on a world of 1200 allows 0.25 to 0.75. A view at least as tall as the world
    // is centred at 0.5, where the clamp's limits would otherwise cross.
    centre_.x = wrapUnit(centre_.x);
    const double halfHeight = size_.height() / 2 / worldPixels();
    centre_.y = halfHeight >= 0.5 ? 0.5 : std::clamp(centre_.y, halfHeight, 1 - halfHeight);
}

} // namespace wq
