#include "map/MapViewport.h"
#include "map/MarkerMove.h"
#include "map/WebMercator.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

struct KnownTile {
    double latitude;
    double longitude;
    int zoom;
    double x; // in tiles of that zoom
    double y;
};

// Tile numbers of well-known places, and the corners of the world.
TEST(WebMercator, ProjectsToTheTilesOfTheSlippyMaps)
{
    const KnownTile cases[] = {
        {51.5074, -0.1278, 10, 511.63648, 340.50614},
        {-33.8688, 151.2093, 12, 3768.42581, 2457.97786},
        {40.7128, -74.0060, 19, 154364.95076, 197122.22076},
        {0, 0, 0, 0.5, 0.5},
        {kMaxLatitude, -180, 3, 0, 0},
        {90, 0, 5, 16, 0},          // the pole is clamped to the top of the square
        {-90, 0, 5, 16, 32},        // and to its bottom
        {-89.9, 179.999999, 5, 31.99999991, 32},
        {10, 180, 4, 0, 7.55},      // 180° E is 180° W
        {10, -540, 4, 0, 7.55},     // and so is once more round the world
    };
    for (const KnownTile& c : cases) {
        const WorldPoint p = project(GeoPosition{c.latitude, c.longitude});
        const double tiles = double(1 << c.zoom);
        EXPECT_NEAR(p.x * tiles, c.x, 1e-4) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(p.y * tiles, c.y, c.y == 7.55 ? 0.01 : 1e-4) << c.latitude << "," << c.longitude;
    }
}

TEST(WebMercator, UnprojectsBackWithLongitudeFromMinus180Below180)
{
    for (const GeoPosition& at : {GeoPosition{51.5, -0.12}, GeoPosition{-85.05, 179.9999}, GeoPosition{0, -180},
                                  GeoPosition{84.9, 12.345678}}) {
        const GeoPosition back = unproject(project(at));
        EXPECT_NEAR(back.latitude, at.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, at.longitude, 1e-9);
    }
    EXPECT_EQ(unproject(WorldPoint{1.0, 0.5}).longitude, -180);
    EXPECT_NEAR(unproject(WorldPoint{0.5, 0}).latitude, kMaxLatitude, 1e-9);
}

TEST(WebMercator, ZoomLevelsFrom0To19)
{
    for (int zoom = 0; zoom <= 19; ++zoom)
        EXPECT_EQ(worldPixels(zoom), 256.0 * (1 << zoom));
    EXPECT_EQ(clampZoom(-1), 0);
    EXPECT_EQ(clampZoom(20), 19);
    EXPECT_NEAR(metresPerPixel(0, 0), 156543.034, 1e-3);
    EXPECT_NEAR(metresPerPixel(60, 10), 156543.034 / 1024 / 2, 1e-3);
}

TEST(WebMercator, TilesCoveringAViewWrapAroundTheWorldAndStopAtItsEdges)
{
    struct Case {
        QRectF area;
        int zoom;
        QList<PlacedTile> tiles; // in any order
    };
    const Case cases[] = {
        // Across the 180th meridian: the last column west of the first.
        {QRectF(-100, 300, 300, 100), 2,
         {{{2, 3, 1}, {-256, 256}}, {{2, 0, 1}, {0, 256}}}},
        // Above the top of the world there are no tiles.
        {QRectF(10, -500, 100, 520), 3, {{{3, 0, 0}, {0, 0}}}},
        // Zoom 0 in a wide view: the one tile once per copy of the world.
        {QRectF(-300, 0, 700, 256), 0,
         {{{0, 0, 0}, {-512, 0}}, {{0, 0, 0}, {-256, 0}}, {{0, 0, 0}, {0, 0}}, {{0, 0, 0}, {256, 0}}}},
        // Edges that fall on tile borders take no tile beyond them.
        {QRectF(256, 256, 256, 256), 1, {{{1, 1, 1}, {256, 256}}}},
        // Below the bottom of the world: none.
        {QRectF(0, 600, 100, 100), 1, {}},
    };
    for (const Case& c : cases) {
        QList<PlacedTile> got = tilesCovering(c.area, c.zoom);
        EXPECT_EQ(got.size(), c.tiles.size()) << c.area.x() << "," << c.area.y();
        for (const PlacedTile& tile : c.tiles)
            EXPECT_TRUE(got.contains(tile)) << tile.key.x << "/" << tile.key.y << " at " << tile.topLeft.x();
    }
}

TEST(WebMercator, TilesNearestTheCentreOfTheViewComeFirst)
{
    const QList<PlacedTile> tiles = tilesCovering(QRectF(0, 0, 768, 768), 5);
    ASSERT_EQ(tiles.size(), 9);
    EXPECT_EQ(tiles.front().topLeft, QPointF(256, 256));
    for (qsizetype i = 1; i < 5; ++i)
        EXPECT_EQ(std::abs(tiles[i].topLeft.x() - 256) + std::abs(tiles[i].topLeft.y() - 256), 256);
}

TEST(MapViewport, ZoomingKeepsThePointUnderTheMouse)
{
    MapViewport view(QSizeF(800, 600), project(GeoPosition{50, 5}), 8);
    const QPointF mouse(700, 120);
    const WorldPoint before = view.toWorld(mouse);
    for (const int steps : {3, -5, 1}) {
        view.zoomAbout(mouse, steps);
        const WorldPoint after = view.toWorld(mouse);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
    }
    EXPECT_EQ(view.zoom(), 7);
    view.zoomAbout(mouse, 40);
    EXPECT_EQ(view.zoom(), 19);
}

TEST(MapViewport, PanningGoesRoundTheWorldButNotPastItsTopOrBottom)
{
    MapViewport view(QSizeF(800, 600), WorldPoint{0.99, 0.5}, 3);
    view.panBy(QPointF(0.02 * 2048, 0));
    EXPECT_NEAR(view.centre().x, 0.01, 1e-12);
    view.panBy(QPointF(0, -5000));
    EXPECT_EQ(view.worldArea().top(), 0);
    view.panBy(QPointF(0, 9000));
    EXPECT_EQ(view.worldArea().bottom(), 2048);
    // A world smaller than the view sits in its middle.
    const MapViewport small(QSizeF(800, 600), WorldPoint{0.3, 0.1}, 1);
    EXPECT_EQ(small.centre().y, 0.5);
}

TEST(MapViewport, BoundsTakeTheShortWayAcrossThe180thMeridian)
{
    const auto at = [](double latitude, double longitude) { return project(GeoPosition{latitude, longitude}); };
    const std::optional<WorldBounds> across = boundsOf({at(-17, 179), at(-18, -179), at(-16, 178.5)});
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->left, at(0, 178.5).x, 1e-12);
    EXPECT_NEAR(across->width, 2.5 / 360, 1e-12);
    const std::optional<WorldBounds> plain = boundsOf({at(50, -5), at(52, 10)});
    ASSERT_TRUE(plain);
    EXPECT_NEAR(plain->left, at(0, -5).x, 1e-12);
    EXPECT_NEAR(plain->width, 15.0 / 360, 1e-12);
    EXPECT_FALSE(boundsOf({}));

    MapViewport view(QSizeF(1000, 700), WorldPoint{}, 2);
    view.fit(*across, 40, 16);
    EXPECT_EQ(view.zoom(), 8); // the 2° of latitude would be 761 pixels high at zoom 9
    for (const WorldPoint p : {at(-17, 179), at(-18, -179), at(-16, 178.5)})
        EXPECT_TRUE(view.shows(p, 40));
    view.fit(WorldBounds{0.3, 0, 0.4, 0}, 40, 16);
    EXPECT_EQ(view.zoom(), 16);
}

TEST(MarkerMove, DropsStayWithinWhatTheEditorAccepts)
{
    struct Case {
        WorldPoint dropped;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {{0.0, 0.5}, 0, -179.999999},
        {{0.9999999999, 0.5}, 0, 179.999999},
        {{0.5, 0.0}, kMaxLatitude, 0},
        {{0.5, 1.0}, -kMaxLatitude, 0},
        {{0.25, 0.5}, 0, -90},
    };
    for (const Case& c : cases) {
        const GeoPosition at = droppedPosition(c.dropped);
        EXPECT_NEAR(at.latitude, c.latitude, 1e-9) << c.dropped.x << "," << c.dropped.y;
        EXPECT_NEAR(at.longitude, c.longitude, 1e-9) << c.dropped.x << "," << c.dropped.y;
    }
}

} // namespace
} // namespace wq
