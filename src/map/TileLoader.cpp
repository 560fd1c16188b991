/*
 * Keeps a queue of wanted tiles and a small set of running requests. want replaces the queue and
 * cancels what is no longer needed; startRequests fills the free places, and finished reports each
 * result and calls it again. Failures are counted per tile across calls of want, until clearCache
 * forgets them.
 */
#include "map/TileLoader.h"

#include "context/Product.h"
#include "map/TileDiskCache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <memory>
#include <utility>

namespace wq {

namespace {

QString reasonOf(const QNetworkReply& reply, int status)
{
    if (status >= 300) {
        return QStringLiteral("the tile server answered %1 %2")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
            .trimmed();
    }
    // Requests that are no longer wanted are dropped without a word, so a cancelled one ran out
    // of time.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("the tile server did not answer within %1 seconds").arg(TileLoader::kTimeoutSeconds);
    return reply.errorString();
}

} // namespace

TileLoader::TileLoader(TileSource source, const QString& cacheFolder, qint64 cacheBytes, QObject* parent)
    : QObject(parent), source_(std::move(source)), cache_(new TileDiskCache(cacheFolder, cacheBytes, this))
{
}

TileLoader::~TileLoader()
{
    // Dropped without their finished signals reaching a half-destroyed loader.
    for (QNetworkReply* reply : std::as_const(inFlight_)) {
        // Disconnected first because abort emits finished at once.
        reply->disconnect(this);
        reply->abort();
    }
}

QByteArray TileLoader::userAgent()
{
    return QStringLiteral("WayquillEditor/%1 (+%2)").arg(productVersion(), kProductWebAddress).toUtf8();
}

void TileLoader::want(const QList<TileKey>& tiles)
{
    const QSet<TileKey> wanted(tiles.cbegin(), tiles.cend());
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // Taken out of the table and disconnected before the abort, so a dropped request never
        // reaches finished and does not count as a failed attempt.
        QNetworkReply* reply = it.value();
        it = inFlight_.erase(it);
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    queue_.clear();
    for (const TileKey& key : tiles) {
        // Tiles under way, tiles out of attempts and repeated keys are passed over; a tile with no
        // failures yet counts as 0.
        if (!inFlight_.contains(key) && failures_.value(key) < kMostAttempts && !queue_.contains(key))
            queue_.append(key);
    }
    // An unusable address would fail for every tile alike, so it is reported once, for the most
    // wanted tile, and no attempt is counted.
    if (const std::optional<QString>& problem = source_.problem(); problem && !queue_.isEmpty()) {
        const TileKey key = queue_.front();
        queue_.clear();
        emit tileFailed(key, *problem);
        return;
    }
    startRequests();
}

qint64 TileLoader::clearCache()
{
    const qint64 bytes = cache_->cacheSize();
    cache_->clear();
    failures_.clear();
    return bytes;
}

void TileLoader::startRequests()
{
    while (!queue_.isEmpty() && inFlight_.size() < kMostInFlight)
        request(queue_.takeFirst());
}

void TileLoader::request(const TileKey& key)
{
    if (!manager_) {
        manager_ = new QNetworkAccessManager(this);
        // The manager takes ownership of the cache, which until now belonged to the loader.
        manager_->setCache(cache_);
    }
    QNetworkRequest request(source_.urlOf(key));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // A request that moves no data for this long is aborted by Qt, which is the cancellation
    // reasonOf words as a timeout.
    request.setTransferTimeout(kTimeoutSeconds * 1000);
    QNetworkReply* reply = manager_->get(request);
    inFlight_.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { finished(key, reply); });
}

void TileLoader::finished(const TileKey& key, QNetworkReply* reply)
{
    // Removed before any signal goes out, so a receiver that calls want does not meet this
    // finished reply among the running ones, and its place is free for startRequests.
    inFlight_.remove(key);
    reply->deleteLater();
    // Without an HTTP status, as for a file address or a failed connection, this is 0, so the
    // error alone decides.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status < 300) {
        const QByteArray data = reply->readAll();
        if (std::exchange(failing_, false))
            emit sourceRecovered();
        emit tileLoaded(key, data);
    } else {
        // A later success does not reset this count.
        ++failures_[key];
        failing_ = true;
        // An old copy is better than none while the source cannot be reached.
        if (const QByteArray copy = cachedCopy(reply->request().url()); !copy.isEmpty())
            emit tileLoaded(key, copy);
        // Sent even after an old copy was delivered, so a receiver can get both signals for one
        // tile.
        emit tileFailed(key, reasonOf(*reply, status));
    }
    startRequests();
}

QByteArray TileLoader::cachedCopy(const QUrl& url) const
{
    // The caller owns the device the cache returns, and it is null when the address is not stored.
    const std::unique_ptr<QIODevice> data(cache_->data(url));
    return data ? data->readAll() : QByteArray();
}

} // namespace wq
