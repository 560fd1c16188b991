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

QStringList fieldTexts(const WaypointRecord& w)
{
    return {variantText(w.Latitude), variantText(w.Longitude), variantText(w.Elevation), w.Name,
            w.Description, w.Symbol, w.StreetAddress1, w.StreetAddress2, w.City, w.State,
            w.Country, w.PostalCode, w.Phone, w.Phone2, w.Fax, w.Email,
            variantText(w.Proximity), variantText(w.Speed), w.Link};
}

QStringList namesIn(const WaypointStore& store)
{
    QStringList names;
    store.forEach([&names](const WaypointRecord& w) { names << w.Name; });
    return names;
}

} // namespace wq::test
