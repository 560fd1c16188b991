#pragma once

#include "map/WebMercator.h"

#include <QString>
#include <optional>

namespace wq {

struct DocumentState;

// Where a marker dropped at `point` puts its waypoint: within the ranges the editor accepts, the
// longitude above -180 and below 180 also once written with six decimals.
GeoPosition droppedPosition(WorldPoint point);

// Why a marker may not be moved now, or nothing when it may: only where the user could type the
// coordinates into the editor (the coordinate lock open and the editor enabled), and never in a
// read-only document.
std::optional<QString> markerMoveRefusal(const DocumentState& document, bool coordinatesTypable);

} // namespace wq
