/*
 * Checks how tile addresses are built from a template, how map settings are read and written, and
 * how long a cached tile is kept. It needs neither network nor disk: settings live in a
 * MemorySettingsStorage and the cache cases use bare metadata. The settings test is one sequence
 * on a single storage, so later expectations rest on earlier writes and its blocks cannot be
 * reordered.
 */
#include "context/Settings.h"
#include "map/MapSettings.h"
#include "map/TileDiskCache.h"
#include "map/TileSource.h"

#include <QNetworkCacheMetaData>
#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(TileSource, ExpandsTheTemplate)
{
    struct Case {
        QString urlTemplate;
        TileKey key;
        QString url;
    };
    // Placeholders are replaced by name, not by position: the second template has y before x and
    // uses {z} twice. The third shows that a space in a folder name is percent-encoded in the URL.
    const Case cases[] = {
        {kDefaultTileUrl, {19, 262143, 174762}, "https://tile.openstreetmap.org/19/262143/174762.png"},
        {"http://127.0.0.1:8080/tiles/{z}/{y}/{x}@2x.png?k={z}", {3, 5, 2}, "http://127.0.0.1:8080/tiles/3/2/5@2x.png?k=3"},
        {"file:///home/ann/My Tiles/{z}/{x}/{y}.png", {0, 0, 0}, "file:///home/ann/My%20Tiles/0/0/0.png"},
    };
    for (const Case& c : cases) {
        const TileSource source(c.urlTemplate);
        EXPECT_FALSE(source.problem()) << c.urlTemplate.toStdString();
        EXPECT_EQ(source.urlOf(c.key).toString(QUrl::FullyEncoded), c.url);
    }
    EXPECT_EQ(TileSource("file:///srv/t/{z}/{x}/{y}.png").urlOf({1, 1, 0}).toLocalFile(), "/srv/t/1/1/0.png");
}

TEST(TileSource, RefusesTemplatesThatCannotNameATile)
{
    // In turn: no {y}, no scheme, a scheme that is not supported, and no host.
    for (const QString& bad : {QString("https://tile.example.org/{z}/{x}.png"), QString("tiles/{z}/{x}/{y}.png"),
                               QString("ftp://example.org/{z}/{x}/{y}.png"), QString("https:///{z}/{x}/{y}.png")}) {
        const TileSource source(bad);
        ASSERT_TRUE(source.problem()) << bad.toStdString();
        EXPECT_TRUE(source.problem()->contains(bad));
        // A refused template yields an empty URL, never a partly filled one.
        EXPECT_TRUE(source.urlOf({1, 0, 0}).isEmpty());
    }
}

TEST(MapSettings, DefaultsAndWhatTheFileSays)
{
    MemorySettingsStorage storage;
    MapSettings map = loadMapSettings(storage);
    EXPECT_FALSE(map.showTiles);
    EXPECT_EQ(map.tileUrl, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(map.attribution, "\u00A9 OpenStreetMap contributors");
    EXPECT_EQ(map.attributionLink, "https://www.openstreetmap.org/copyright");
    EXPECT_EQ(map.cacheMegabytes, 50);
    // The centre is optional, so a map that was never stored has none, not a position at 0, 0.
    EXPECT_FALSE(map.centre);

    storeShowTiles(storage, true);
    EXPECT_EQ(storage.read("Map", "ShowTiles"), "true");
    storeMapView(storage, GeoPosition{51.5, -0.1}, 12);
    storage.write("Map", "TileUrl", "file:///srv/tiles/{z}/{x}/{y}.png");
    storage.write("Map", "TileAttribution", "Survey of Home");
    // Zero is raised to the smallest size, 1 MB.
    storage.write("Map", "TileCacheMB", "0");
    map = loadMapSettings(storage);
    EXPECT_TRUE(map.showTiles);
    EXPECT_EQ(map.tileUrl, "file:///srv/tiles/{z}/{x}/{y}.png");
    EXPECT_EQ(map.attribution, "Survey of Home");
    EXPECT_EQ(map.attributionLink, ""); // another source links nowhere unless its own link is set
    EXPECT_EQ(map.cacheMegabytes, 1);
    ASSERT_TRUE(map.centre);
    EXPECT_EQ(*map.centre, (GeoPosition{51.5, -0.1}));
    EXPECT_EQ(map.zoom, 12);

    storage.write("Map", "ShowTiles", "False");
    // Beyond the deepest zoom level, so it is read as 19.
    storage.write("Map", "Zoom", "25");
    // One unreadable coordinate is enough to drop the centre, though the stored longitude is still
    // good.
    storage.write("Map", "Latitude", "north");
    map = loadMapSettings(storage);
    EXPECT_FALSE(map.showTiles);
    EXPECT_EQ(map.zoom, 19);
    EXPECT_FALSE(map.centre);
}

// A tile whose answer says nothing of how long to keep it is kept a week; one that says is kept
// as it says.
TEST(TileDiskCache, KeepsTilesAWeekWhenTheAnswerSaysNothing)
{
    // A fixed time in UTC lets the expiry dates be compared exactly.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    QNetworkCacheMetaData silent;
    silent.setUrl(QUrl("https://tile.example.org/1/0/0.png"));
    silent.setRawHeaders({{"Content-Type", "image/png"}});
    EXPECT_EQ(withDefaultExpiry(silent, now).expirationDate(), now.addDays(7));

    QNetworkCacheMetaData expires = silent;
    // A date already set wins over the default week, even one only a minute ahead.
    expires.setExpirationDate(now.addSecs(60));
    EXPECT_EQ(withDefaultExpiry(expires, now).expirationDate(), now.addSecs(60));
    // `silent` has no expiry date, so an invalid date afterwards shows that none was added. That
    // holds for any of these Cache-Control values, whatever the case of the letters.
    for (const QByteArray& control : {QByteArray("max-age=0, must-revalidate"), QByteArray("no-cache"),
                                      QByteArray("public, Max-Age=3600")}) {
        QNetworkCacheMetaData said = silent;
        said.setRawHeaders({{"cache-control", control}});
        EXPECT_FALSE(withDefaultExpiry(said, now).expirationDate().isValid()) << control.constData();
    }
}

} // namespace
} // namespace wq
