#pragma once

#include "map/TileSource.h"
#include "map/WebMercator.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

namespace wq {

class TileDiskCache;

// Fetches map tiles as the tile servers ask of a program: under the program's own name, through
// a disk cache that honours the answers' caching headers (conditional requests included), only
// the tiles a view shows, a few at a time, and never again in this run a tile that failed a few
// times. Nothing goes out before the first tile is wanted; all of it is asynchronous.
class TileLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostInFlight = 4;
    static constexpr int kMostAttempts = 3;
    static constexpr int kTimeoutSeconds = 30;

    TileLoader(TileSource source, const QString& cacheFolder, qint64 cacheBytes, QObject* parent = nullptr);
    ~TileLoader() override;

    // The tiles the view shows and lacks, most wanted first: asks for those not asked for yet and
    // drops the requests of all others, also those under way.
    void want(const QList<TileKey>& tiles);
    // Empties the disk cache, giving the bytes it held; tiles that failed may be asked for again.
    qint64 clearCache();
    // The name the program gives itself in its requests.
    static QByteArray userAgent();

signals:
    // A tile's image file; from the cache, an old copy there included, when the source failed.
    void tileLoaded(wq::TileKey key, const QByteArray& data);
    // Why a tile could not be had, in a few words.
    void tileFailed(wq::TileKey key, const QString& reason);
    // A tile came from the source after one had failed.
    void sourceRecovered();

private:
    void startRequests();
    void request(const TileKey& key);
    void finished(const TileKey& key, QNetworkReply* reply);
    QByteArray cachedCopy(const QUrl& url) const;

    TileSource source_;
    TileDiskCache* cache_ = nullptr;
    QNetworkAccessManager* manager_ = nullptr;
    QList<TileKey> queue_;
    QHash<TileKey, QNetworkReply*> inFlight_;
    QHash<TileKey, int> failures_;
    bool failing_ = false;
};

} // namespace wq
