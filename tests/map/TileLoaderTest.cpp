#include "context/Product.h"
#include "map/TileLoader.h"
#include "support/TileServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wq {
namespace {

using test::TileServer;
using test::waitUntil;

// A loader against a server on 127.0.0.1, with what it delivered and what failed.
class TileLoaderTest : public testing::Test {
protected:
    TileServer server;
    QTemporaryDir cacheDir;
    std::unique_ptr<TileLoader> loader;
    QHash<TileKey, QByteArray> loaded;
    QStringList failures;

    void SetUp() override { start(); }

    // A new loader on the same cache, as the program's next run would have.
    void start()
    {
        loader = std::make_unique<TileLoader>(TileSource(server.urlTemplate()), cacheDir.path(), 10 << 20);
        QObject::connect(loader.get(), &TileLoader::tileLoaded, [this](TileKey key, const QByteArray& data) { loaded[key] = data; });
        QObject::connect(loader.get(), &TileLoader::tileFailed, [this](TileKey, const QString& reason) { failures << reason; });
    }

    // Asks for the tiles and waits until each has come or failed.
    void fetch(const QList<TileKey>& tiles)
    {
        loaded.clear();
        failures.clear();
        loader->want(tiles);
        ASSERT_TRUE(waitUntil([&] { return loaded.size() + failures.size() >= tiles.size(); }));
    }
};

const TileKey kTile{3, 4, 2};

// The server sees the program's own name, and a tile it said to keep for a week is not asked
// for again, also not by the next run.
TEST_F(TileLoaderTest, NamesTheProgramAndKeepsWhatTheServerSaysToKeep)
{
    server.headers << "Cache-Control: max-age=604800";
    fetch({kTile, TileKey{3, 5, 2}});
    ASSERT_EQ(server.requests.size(), 2);
    const QByteArray agent = server.requests[0].headers.value("user-agent");
    EXPECT_EQ(agent, TileLoader::userAgent());
    EXPECT_TRUE(agent.startsWith("WayquillEditor/" + productVersion().toUtf8() + " ")) << agent.constData();
    EXPECT_FALSE(server.requests[0].headers.contains("cache-control"));
    EXPECT_EQ(loaded.value(kTile), "tile /3/4/2.png");

    fetch({kTile});
    start();
    fetch({kTile});
    EXPECT_EQ(loaded.value(kTile), "tile /3/4/2.png");
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(TileLoaderTest, ATileWithoutCachingHeadersIsKeptToo)
{
    fetch({kTile});
    fetch({kTile});
    EXPECT_EQ(loaded.value(kTile), "tile /3/4/2.png");
    EXPECT_EQ(server.requests.size(), 1);
}

// A tile that must be revalidated is asked for with its ETag, and the server's 304 brings the
// cached tile.
TEST_F(TileLoaderTest, RevalidatesWithTheETagAndTakesA304FromTheCache)
{
    server.headers << "Cache-Control: max-age=0, must-revalidate";
    server.etag = "\"v1\"";
    fetch({kTile});
    server.body = [](const QByteArray&) { return QByteArray("changed, and never sent"); };
    fetch({kTile});
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests[0].headers.contains("if-none-match"));
    EXPECT_EQ(server.requests[1].headers.value("if-none-match"), "\"v1\"");
    EXPECT_EQ(loaded.value(kTile), "tile /3/4/2.png");
    EXPECT_TRUE(failures.isEmpty());
}

// With the server gone, a cached tile still comes, also one that is out of date, and one line
// says why the others do not.
TEST_F(TileLoaderTest, WithTheServerGoneCachedTilesStillComeAndTheReasonIsGiven)
{
    server.headers << "Cache-Control: max-age=0, must-revalidate";
    server.etag = "\"v1\"";
    fetch({kTile});
    server.close();
    fetch({kTile, TileKey{3, 0, 0}});
    EXPECT_EQ(loaded.value(kTile), "tile /3/4/2.png");
    EXPECT_FALSE(loaded.contains(TileKey{3, 0, 0}));
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_EQ(failures.front(), "Connection refused");
}

// At most a few requests are under way at once; tiles no longer in view are dropped, those
// under way with them.
TEST_F(TileLoaderTest, AFewAtATimeAndOnlyWhatIsInView)
{
    server.holdAnswers = true;
    QList<TileKey> view;
    for (int x = 0; x < 10; ++x)
        view << TileKey{4, x, 3};
    loader->want(view);
    ASSERT_TRUE(waitUntil([&] { return server.heldAnswers() == TileLoader::kMostInFlight; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(server.requests.size(), TileLoader::kMostInFlight);

    // The view moved on: two of the first tiles and one new one are wanted now.
    const QList<TileKey> moved{view[1], view[9], TileKey{4, 15, 3}};
    loader->want(moved);
    server.releaseAnswers();
    ASSERT_TRUE(waitUntil([&] { return loaded.size() == 3; }));
    QStringList asked;
    for (const TileServer::Request& request : std::as_const(server.requests))
        asked << QString::fromLatin1(request.path);
    EXPECT_EQ(asked.size(), 6);
    EXPECT_TRUE(asked.contains("/4/9/3.png"));
    EXPECT_TRUE(asked.contains("/4/15/3.png"));
    EXPECT_FALSE(asked.contains("/4/5/3.png"));
    EXPECT_EQ(loaded.keys().size(), 3);
    for (const TileKey& key : moved)
        EXPECT_TRUE(loaded.contains(key));
}

// A tile that keeps failing is given up for the run after a few tries.
TEST_F(TileLoaderTest, GivesUpOnATileAfterAFewFailures)
{
    server.status = 500;
    for (int attempt = 0; attempt < TileLoader::kMostAttempts; ++attempt) {
        fetch({kTile});
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.front(), "the tile server answered 500 Failed");
    }
    loader->want({kTile});
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(server.requests.size(), TileLoader::kMostAttempts);
    loader->clearCache();
    fetch({kTile});
    EXPECT_EQ(server.requests.size(), TileLoader::kMostAttempts + 1);
}

TEST_F(TileLoaderTest, ReadsTilesFromAFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("3/4"));
    QFile tile(QDir(folder.path()).filePath("3/4/2.png"));
    ASSERT_TRUE(tile.open(QIODevice::WriteOnly));
    tile.write("local tile");
    tile.close();
    loader = std::make_unique<TileLoader>(TileSource(QUrl::fromLocalFile(folder.path()).toString() + "/{z}/{x}/{y}.png"),
                                          cacheDir.path(), 10 << 20);
    QObject::connect(loader.get(), &TileLoader::tileLoaded, [this](TileKey key, const QByteArray& data) { loaded[key] = data; });
    QObject::connect(loader.get(), &TileLoader::tileFailed, [this](TileKey, const QString& reason) { failures << reason; });
    fetch({kTile, TileKey{3, 0, 0}});
    EXPECT_EQ(loaded.value(kTile), "local tile");
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(server.connections, 0);
}

} // namespace
} // namespace wq
