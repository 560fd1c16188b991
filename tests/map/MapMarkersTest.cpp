/*
 * Checks how the waypoints of a document become the ordered list of map markers, and how a
 * coordinate held as text or number becomes a double. The first test edits the store, the current
 * index and the separate CurrentWaypoint, then reads all three back through markersOf. The second
 * calls coordinateValue on its own.
 */
#include "map/MapMarkers.h"
#include "support/AppFixture.h"
#include "support/OpenDocument.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

class MapMarkersTest : public test::AppTest<> {};

// Greyed markers first, then the selected ones, each in store order, and the current waypoint
// last, where the editor has it before it is committed.
TEST_F(MapMarkersTest, InDrawingOrderWithTheCurrentWhereTheEditorHasIt)
{
    app.decimalSymbol = QLatin1Char(',');
    test::openDocument(app, {"A", "B", "C", "D"});
    // Store positions count from 1, so these are B and D.
    for (const int unselected : {2, 4}) {
        WaypointRecord w = app.store.at(unselected);
        w.Selected = false;
        w.Latitude = QStringLiteral("10,000000");
        app.store.replaceAt(unselected, w);
    }
    app.document.CurrentIndex = 3;
    app.CurrentWaypoint = app.store.at(3);
    // Only the editor's copy changes. The store keeps C's old position, so a marker at 45.5, -90
    // can come from nowhere but CurrentWaypoint.
    app.CurrentWaypoint.Latitude = QStringLiteral("45,500000");
    app.CurrentWaypoint.Longitude = QStringLiteral("-90,000000");

    const std::vector<MapMarker> markers = markersOf(app);
    QStringList names;
    for (const MapMarker& m : markers)
        names << m.name;
    EXPECT_EQ(names, QStringList({"B", "D", "A", "C"}));
    EXPECT_EQ(markers[0].look, MarkerLook::NotSelected);
    EXPECT_EQ(markers[2].look, MarkerLook::Selected);
    EXPECT_EQ(markers[3].look, MarkerLook::Current);
    EXPECT_EQ(markers[0].point, project(GeoPosition{10, 0}));
    EXPECT_EQ(markers[3].point, project(GeoPosition{45.5, -90}));

    // Index 0 means no current waypoint. CurrentWaypoint still holds the edited C, which must not
    // add a fifth marker.
    app.document.CurrentIndex = 0;
    EXPECT_EQ(markersOf(app).size(), 4u) << "without a current waypoint each stands as stored";
    EXPECT_EQ(markersOf(app).back().name, "C");
}

TEST(MapMarkers, CoordinatesAsTextInEitherFormOrAsNumbers)
{
    const QChar comma(QLatin1Char(','));
    EXPECT_EQ(coordinateValue(QStringLiteral("-51,250000"), comma), -51.25);
    // A point is read even where the decimal symbol is a comma.
    EXPECT_EQ(coordinateValue(QStringLiteral("51.25"), comma), 51.25);
    EXPECT_EQ(coordinateValue(QStringLiteral("7.5"), QLatin1Char('.')), 7.5);
    EXPECT_EQ(coordinateValue(QVariant(12.125), comma), 12.125);
    // Text that is no number gives 0, not an error.
    EXPECT_EQ(coordinateValue(QStringLiteral("north"), comma), 0);
}

} // namespace
} // namespace wq
