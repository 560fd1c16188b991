#include "map/MarkerIndex.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace wq {
namespace {

MapMarker marker(double x, double y, MarkerLook look = MarkerLook::Selected)
{
    return MapMarker{WorldPoint{x, y}, look, QString()};
}

// Clusters of markers, many of them within a few pixels of one another, and the current one.
std::vector<MapMarker> clusteredMarkers(const MapViewport& view, QRandomGenerator& random)
{
    std::vector<MapMarker> markers;
    const QRectF area = view.worldArea();
    const double side = view.worldPixels();
    for (int i = 0; i < 400; ++i) {
        const double x = area.left() + (i % 7) * area.width() / 6 + random.bounded(40.0) - 20;
        const double y = area.top() + (i % 5) * area.height() / 4 + random.bounded(40.0) - 20;
        markers.push_back(marker(wrapUnit(x / side), y / side, i % 3 ? MarkerLook::Selected : MarkerLook::NotSelected));
    }
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MapMarker& a, const MapMarker& b) { return a.look < b.look; });
    markers.push_back(marker(markers[10].point.x, markers[10].point.y, MarkerLook::Current));
    return markers;
}

// Every click finds what a look at every marker finds: clicks all over the view and beside
// markers, also where the view holds the world more than once and across the 180th meridian.
TEST(MarkerIndex, FindsTheSameMarkerAsAScanOfThemAll)
{
    const MapViewport views[] = {
        MapViewport(QSizeF(1000, 700), WorldPoint{0.3, 0.4}, 9),
        MapViewport(QSizeF(1000, 700), WorldPoint{0.0, 0.5}, 6),
        MapViewport(QSizeF(1000, 700), WorldPoint{0.5, 0.5}, 0),
    };
    QRandomGenerator random(7);
    for (const MapViewport& view : views) {
        const std::vector<MapMarker> markers = clusteredMarkers(view, random);
        const MarkerIndex index(markers, view, 10);
        std::vector<QPointF> clicks;
        for (int i = 0; i < 2000; ++i) {
            const QPointF beside = view.toView(markers[random.bounded(int(markers.size()))].point)
                                   + QPointF(random.bounded(20.0) - 10, random.bounded(20.0) - 10);
            clicks.push_back(QPointF(std::clamp(beside.x(), 0.0, 1000.0), std::clamp(beside.y(), 0.0, 700.0)));
        }
        for (double x = 0; x <= 1000; x += 25)
            for (double y = 0; y <= 700; y += 25)
                clicks.emplace_back(x, y);
        int found = 0;
        for (const QPointF click : clicks) {
            const std::optional<int> expected = nearestMarkerByScan(markers, view, click);
            ASSERT_EQ(index.markerAt(click), expected) << "zoom " << view.zoom() << " at " << click.x() << "," << click.y();
            found += expected.has_value();
        }
        EXPECT_GT(found, 1000) << "zoom " << view.zoom();
    }
}

TEST(MarkerIndex, OnEqualDistanceTheCurrentWinsThenTheOneDrawnLast)
{
    const MapViewport view(QSizeF(400, 300), WorldPoint{0.5, 0.5}, 10);
    const double pixel = 1.0 / view.worldPixels();
    std::vector<MapMarker> markers{marker(0.5, 0.5), marker(0.5, 0.5), marker(0.5 + 10 * pixel, 0.5),
                                   marker(0.5 + 10 * pixel, 0.5, MarkerLook::Current)};
    const MarkerIndex index(markers, view, 10);
    EXPECT_EQ(index.markerAt(QPointF(200, 100)), std::nullopt);
    EXPECT_EQ(index.markerAt(QPointF(203, 150)), 1);
    EXPECT_EQ(index.markerAt(QPointF(210, 150)), 3);
    EXPECT_EQ(index.markerAt(QPointF(205, 150)), 3);   // halfway: the current one
    EXPECT_EQ(index.markerAt(QPointF(204, 150)), 1);   // nearer to the others
    EXPECT_EQ(index.markerAt(QPointF(200, 158)), 1);   // at the edge of reach
    EXPECT_EQ(index.markerAt(QPointF(200, 158.5)), std::nullopt);
}

TEST(MarkerIndex, MarkersOnTheSameFewPixelsAreDrawnOnceTheCurrentAlways)
{
    const MapViewport view(QSizeF(400, 300), WorldPoint{0.5, 0.5}, 12);
    const double pixel = 1.0 / view.worldPixels();
    std::vector<MapMarker> markers;
    for (int i = 0; i < 500; ++i)
        markers.push_back(marker(0.5 + (i % 3) * pixel, 0.5 + (i % 2) * pixel));
    markers.push_back(marker(0.5 + 100 * pixel, 0.5, MarkerLook::NotSelected));
    markers.push_back(marker(0.5 + 50 * pixel, 0.5, MarkerLook::Current));
    markers.push_back(marker(0.9, 0.5)); // far outside the view
    const MarkerIndex index(markers, view, 10);
    std::vector<int> drawn;
    for (const MarkerIndex::Placed& placed : index.drawn())
        drawn.push_back(placed.marker);
    // Each in the order of drawing: the cluster's last one, the lone one, the current one.
    EXPECT_EQ(drawn, (std::vector<int>{499, 500, 501}));
    EXPECT_EQ(index.drawn().back().at, QPointF(250, 150));
}

} // namespace
} // namespace wq
