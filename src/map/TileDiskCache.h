#pragma once

#include <QDateTime>
#include <QNetworkDiskCache>

namespace wq {

// The tile cache on disk, of limited size, keeping each tile as long as its answer's caching
// headers say. An answer that says nothing about it is kept this long, as the tile servers ask.
inline constexpr int kTileKeepDays = 7;

class TileDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    TileDiskCache(const QString& folder, qint64 maximumBytes, QObject* parent = nullptr);

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;
};

// `metaData` with an expiry of kTileKeepDays from `now` when its headers set none (no Expires,
// no Cache-Control max-age, no-cache or must-revalidate).
QNetworkCacheMetaData withDefaultExpiry(QNetworkCacheMetaData metaData, const QDateTime& now);

// Empties the tile cache in `folder`, giving the bytes it held.
qint64 clearTileCache(const QString& folder);

} // namespace wq
