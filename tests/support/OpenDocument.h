#pragma once

// The fuzz harness shares this header without linking GoogleTest: keep it free of test code.

#include "context/AppContext.h"

#include <QStringList>

namespace wq::test {

// Appends a waypoint of each name to the store and marks the document loaded, with the store's
// waypoints counted and the first one current. The output selection count stays as it was.
inline void openDocument(AppContext& app, const QStringList& names, qint32 colour = kColourRed)
{
    for (const QString& name : names) {
        WaypointRecord r;
        r.Name = name;
        r.NodeColour = colour;
        app.store.append(r);
    }
    app.document.Loaded = true;
    app.document.WaypointCount = qint16(app.store.count());
    app.document.CurrentIndex = 1;
}

} // namespace wq::test
