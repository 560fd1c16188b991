#include "support/Waypoints.h"

namespace wq::test {

WaypointRecord waypoint(const QString& name)
{
    WaypointRecord r;
    r.Name = name;
    return r;
}

WaypointRecord waypoint(const QString& name, const QString& latitude, const QString& longitude,
                        const QString& elevation)
{
    WaypointRecord r = waypoint(name);
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.Elevation = elevation;
    return r;
}

QStringList namesIn(const WaypointStore& store)
{
    QStringList names;
    store.forEach([&names](const StoredWaypoint& w) { names << w[Cell::Name].toString(); });
    return names;
}

} // namespace wq::test
