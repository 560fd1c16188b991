#pragma once

#include "store/WaypointRecord.h"
#include "store/WaypointStore.h"

#include <QString>
#include <QStringList>

namespace wq::test {

// A waypoint with this name; every other field as a new record has it.
WaypointRecord waypoint(const QString& name);

// A waypoint with this name and position, at the elevation given or 0.00.
WaypointRecord waypoint(const QString& name, const QString& latitude, const QString& longitude,
                        const QString& elevation = QStringLiteral("0.00"));

// The texts of a waypoint's fields in their order, colour and selection left out; variants as
// they show.
QStringList fieldTexts(const WaypointRecord& w);

// The names of the store's waypoints, in store order.
QStringList namesIn(const WaypointStore& store);

// A GPX file of this program holding one waypoint of that name.
QByteArray gpxWith(const QByteArray& name);

} // namespace wq::test
