/*
 * Builds records and GPX bytes for tests and flattens records and stores into string lists, which
 * compare in one EXPECT_EQ and print readably when they differ.
 */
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
    // The order is fixed: tests compare by position, so a field added in the middle shifts every
    // expected list.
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

QByteArray gpxWith(const QByteArray& name)
{
    // The name goes in as it is. The caller gives it in Windows-1252, to match the declaration,
    // and escapes "&" and "<" unless broken XML is wanted.
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\" ?>\r\n"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\" version=\"1.1\">\r\n"
           "    <wpt lat=\"51.280000\" lon=\"1.080000\"><name>"
           + name + "</name></wpt>\r\n</gpx>\r\n";
}

} // namespace wq::test
