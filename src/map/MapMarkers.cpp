/*
 * Turns the stored waypoints, and the one in the editor, into projected map markers, reading each
 * coordinate as a number first.
 */
#include "map/MapMarkers.h"

#include "context/AppContext.h"
#include "text/NumberText.h"


namespace wq {

namespace {

WorldPoint pointOf(const WaypointRecord& w, QChar decimalSymbol)
{
    return project(GeoPosition{coordinateValue(w.Latitude, decimalSymbol), coordinateValue(w.Longitude, decimalSymbol)});
}

} // namespace

double coordinateValue(const QVariant& value, QChar decimalSymbol)
{
    // Only text depends on the decimal symbol; a value that cannot be converted gives 0.
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    const QString text = value.toString();
    // With a comma as symbol, "51,5" is read as "51.5", while "51.5" holds no comma and is read as
    // it stands.
    if (decimalSymbol == u'.' || !text.contains(decimalSymbol))
        return leadingNumber(text);
    return leadingNumber(QString(text).replace(decimalSymbol, QLatin1Char('.')));
}

std::vector<MapMarker> markersOf(const AppContext& app)
{
    // CurrentIndex counts from 1, as position does below; outside 1 to count, no marker is
    // highlighted.
    const int current = app.document.CurrentIndex;
    const bool hasCurrent = current >= 1 && current <= app.store.count();
    std::vector<MapMarker> markers;
    markers.reserve(size_t(app.store.count()));
    // Filled in two passes so that the order needs no sort: greyed ones first, then the others.
    for (const bool selected : {false, true}) {
        int position = 0;
        app.store.forEach([&](const WaypointRecord& w) {
            ++position;
            if (w.Selected != selected || (hasCurrent && position == current))
                return;
            markers.push_back(MapMarker{pointOf(w, app.decimalSymbol),
                                        selected ? MarkerLook::Selected : MarkerLook::NotSelected, w.Name});
        });
    }
    // Both passes skipped the stored copy, so the current waypoint appears once, with the editor's
    // values.
    if (hasCurrent) {
        const WaypointRecord& shown = app.CurrentWaypoint;
        markers.push_back(MapMarker{pointOf(shown, app.decimalSymbol), MarkerLook::Current, shown.Name});
    }
    return markers;
}

} // namespace wq
