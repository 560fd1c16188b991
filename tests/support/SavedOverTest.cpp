/*
 * Fills the store with 200 records and gives the document the target's path; the target file
 * itself is not written here.
 */
#include "support/SavedOverTest.h"

namespace wq::test {

SavedOverTest::SavedOverTest() : ReplacedFile(QStringLiteral("Cafes.gpx"))
{
    for (int i = 0; i < 200; ++i) {
        WaypointRecord r;
        r.Name = QStringLiteral("Waypoint %1").arg(i);
        r.Description = QStringLiteral("Somewhere worth a visit");
        app.store.append(r);
    }
    app.document.FileName = target;
}

} // namespace wq::test
