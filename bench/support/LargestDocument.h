#pragma once

#include "support/SilentUserInterface.h"

#include "context/AppContext.h"

namespace wq::bench {

// The largest document the program holds.
inline constexpr int kWaypointCount = 32767;

// Waypoint i of it, with an address, a phone, a proximity alert and a description.
inline WaypointRecord generatedWaypoint(int i)
{
    WaypointRecord r;
    r.Name = QStringLiteral("Point of interest %1").arg(i);
    r.Latitude = QString::number(-60.0 + (i % 12000) * 0.01, 'f', 6);
    r.Longitude = QString::number(-170.0 + (i % 34000) * 0.01, 'f', 6);
    r.Elevation = QString::number(i % 900, 'f', 2);
    r.Description = QStringLiteral("Open 9 to 5 & late on Fridays; parking on the <north> side. "
                                   "Caf\u00e9 upstairs.");
    r.Symbol = QStringLiteral("Restaurant");
    r.StreetAddress1 = QStringLiteral("%1 High Street").arg(i % 300 + 1);
    r.City = QStringLiteral("Canterbury");
    r.State = QStringLiteral("Kent");
    r.Country = QStringLiteral("UK");
    r.PostalCode = QStringLiteral("CT1 %1AA").arg(i % 10);
    r.Phone = QStringLiteral("01227 %1").arg(100000 + i);
    r.Proximity = QStringLiteral("250.0");
    return r;
}

// A document of its own, answering no questions.
struct Document {
    SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
};

} // namespace wq::bench
