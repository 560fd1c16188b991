#pragma once

#include "map/MapMarkers.h"
#include "map/MapViewport.h"

#include <optional>
#include <vector>

namespace wq {

// The markers as one view shows them. Markers that fall into the same small square of the view
// are drawn once, as the one drawn last there, which keeps the largest documents quick and
// readable; a grid of the view finds the marker under a point without looking at the others.
// At zoom levels where the view holds more than one copy of the world, each copy has its markers.
class MarkerIndex {
public:
    // Side of the square whose markers are drawn once.
    static constexpr int kDeclutterCell = 8;
    // How far from a marker a click still finds it.
    static constexpr double kHitRadius = 8;

    struct Placed {
        int marker;   // index into the markers, which is their drawing order
        QPointF at;   // view pixels
    };

    MarkerIndex() = default;
    // `margin`: how far outside the view a marker is still drawn (its image reaches in).
    MarkerIndex(const std::vector<MapMarker>& markers, const MapViewport& view, double margin);

    // The markers to draw, in drawing order.
    const std::vector<Placed>& drawn() const { return drawn_; }
    // The marker nearest `viewPoint` within kHitRadius: on equal distance the one drawn later,
    // so the current waypoint wins.
    std::optional<int> markerAt(QPointF viewPoint) const;

private:
    struct Cell {
        int first = 0;
        int count = 0;
    };
    int cellOf(QPointF at) const;

    double left_ = 0;
    double top_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<Placed> entries_; // grouped by cell
    std::vector<Placed> drawn_;
};

// The same search by looking at every marker (and each of its copies in the view).
std::optional<int> nearestMarkerByScan(const std::vector<MapMarker>& markers, const MapViewport& view,
                                       QPointF viewPoint);

} // namespace wq
