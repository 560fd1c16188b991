#pragma once

#include "support/SilentUserInterface.h"

#include "context/AppContext.h"

#include <QString>

namespace wq::bench {

// The largest document the program takes: 32767 waypoints with addresses, phones, proximity
// alerts and descriptions, about 31 MiB as GPX.
inline constexpr int kLargestDocument = 32767;

inline WaypointRecord generatedWaypoint(int i)
{
    WaypointRecord r;
    r.Name = QStringLiteral("Point of interest %1").arg(i);
    r.Latitude = QString::number(-60.0 + (i % 12000) * 0.01, 'f', 6);
    r.Longitude = QString::number(-170.0 + (i % 34000) * 0.01, 'f', 6);
    r.Elevation = QString::number(i % 900, 'f', 2);
    r.Description = QStringLiteral("Open 9 to 5 & late on Fridays; parking on the <north> side. "
                                   "Café upstairs.");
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

// Fills the store with the largest document, every waypoint selected for output.
inline void fillWithLargestDocument(AppContext& app)
{
    for (int i = 0; i < kLargestDocument; ++i)
        app.store.append(generatedWaypoint(i));
    app.document.WaypointCount = qint16(kLargestDocument);
    app.document.SelectedCount = qint16(kLargestDocument);
}

// A document of its own, answering no questions.
struct Document {
    SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
};

} // namespace wq::bench
