/*
 * Adds a default lifetime to answers on their way into Qt's disk cache. prepare sees the metadata
 * before the tile is stored, so the expiry date is saved with it.
 */
#include "map/TileDiskCache.h"

namespace wq {

namespace {

bool saysHowLongToKeep(const QNetworkCacheMetaData& metaData)
{
    if (metaData.expirationDate().isValid())
        return true;
    for (const auto& [name, value] : metaData.rawHeaders()) {
        if (name.compare("Cache-Control", Qt::CaseInsensitive) != 0)
            continue;
        // Lower case because directive names may come in any case. Even no-cache counts as an
        // instruction, so the default does not override it.
        const QByteArray directives = value.toLower();
        if (directives.contains("max-age") || directives.contains("no-cache") || directives.contains("must-revalidate"))
            return true;
    }
    return false;
}

} // namespace

TileDiskCache::TileDiskCache(const QString& folder, qint64 maximumBytes, QObject* parent) : QNetworkDiskCache(parent)
{
    setCacheDirectory(folder);
    setMaximumCacheSize(maximumBytes);
}

QIODevice* TileDiskCache::prepare(const QNetworkCacheMetaData& metaData)
{
    return QNetworkDiskCache::prepare(withDefaultExpiry(metaData, QDateTime::currentDateTimeUtc()));
}

QNetworkCacheMetaData withDefaultExpiry(QNetworkCacheMetaData metaData, const QDateTime& now)
{
    if (!saysHowLongToKeep(metaData))
        metaData.setExpirationDate(now.addDays(kTileKeepDays));
    return metaData;
}

qint64 clearTileCache(const QString& folder)
{
    // A temporary cache object on the same folder is enough, so no loader has to exist. The size
    // is read first, since clearing brings it down.
    QNetworkDiskCache cache;
    cache.setCacheDirectory(folder);
    const qint64 bytes = cache.cacheSize();
    cache.clear();
    return bytes;
}

} // namespace wq
