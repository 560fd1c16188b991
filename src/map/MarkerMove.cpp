/*
 * Decides whether a waypoint's marker may be moved, and turns the point where it is dropped into
 * coordinates within the editor's limits.
 */
#include "map/MarkerMove.h"

#include "context/DocumentState.h"

#include <algorithm>

namespace wq {

namespace {

// The last longitude short of the 180th meridian in six decimals.
constexpr double kLastLongitude = 179.999999;

} // namespace

GeoPosition droppedPosition(WorldPoint point)
{
    const GeoPosition at = unproject(point);
    // unproject gives -180 on the 180th meridian itself, which becomes -179.999999 here.
    return GeoPosition{std::clamp(at.latitude, -kMaxLatitude, kMaxLatitude),
                       std::clamp(at.longitude, -kLastLongitude, kLastLongitude)};
}

std::optional<QString> markerMoveRefusal(const DocumentState& document, bool coordinatesTypable)
{
    // Tested before the lock, because unlocking the coordinates would not make a read-only file
    // movable.
    if (document.ReadOnly)
        return QStringLiteral("The file is read-only: its waypoints can be looked at and picked, not moved.");
    if (!coordinatesTypable || document.Busy)
        return QStringLiteral("The coordinates are locked: select U-Unlock in the editor's Geo options to move a waypoint.");
    return std::nullopt;
}

} // namespace wq
