#pragma once

#include "map/WebMercator.h"

#include <QString>
#include <vector>

namespace wq {

struct AppContext;

// How a marker looks: greyed for a waypoint not selected for output, plain for a selected one,
// highlighted for the current waypoint. Drawn in this order, so the current one is on top.
enum class MarkerLook : quint8 { NotSelected, Selected, Current };

struct MapMarker {
    WorldPoint point;
    MarkerLook look = MarkerLook::Selected;
    QString name;
};

// The document's waypoints as markers, in drawing order: by look, then in store order. The
// current waypoint stands where the editor has it, which may not be committed yet.
std::vector<MapMarker> markersOf(const AppContext& app);

// A coordinate as the store or the editor holds it: text in the locale's form or a number.
double coordinateValue(const QVariant& value, QChar decimalSymbol);

} // namespace wq
