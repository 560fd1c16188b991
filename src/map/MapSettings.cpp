/*
 * Reads the map's settings from storage and writes back the parts the program changes. Loading
 * tolerates a hand-edited file: text is trimmed, blank or unreadable entries fall back to
 * defaults, and the cache size and centre are clamped to their ranges. The two store functions
 * write under the same keys that loading reads, so a saved view comes back at the next load.
 */
#include "map/MapSettings.h"

#include "context/Settings.h"
#include "map/TileSource.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace wq {

namespace {

const QString kShowTiles = QStringLiteral("ShowTiles");
const QString kTileUrl = QStringLiteral("TileUrl");
const QString kTileAttribution = QStringLiteral("TileAttribution");
const QString kTileAttributionLink = QStringLiteral("TileAttributionLink");
const QString kTileCacheMB = QStringLiteral("TileCacheMB");
const QString kLatitude = QStringLiteral("Latitude");
const QString kLongitude = QStringLiteral("Longitude");
const QString kZoom = QStringLiteral("Zoom");
// A hand-written size outside these is taken as the nearer of them.
constexpr int kLeastCacheMegabytes = 1;
constexpr int kMostCacheMegabytes = 100000;

std::optional<double> storedNumber(const SettingsStorage& storage, const QString& key)
{
    bool ok = false;
    const double value = storage.read(kMapSection, key).value_or(QString()).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// An entry that is present but blank counts as missing, so the fallback cannot be switched off by
// emptying the value.
QString storedText(const SettingsStorage& storage, const QString& key, const QString& fallback)
{
    const QString text = storage.read(kMapSection, key).value_or(QString()).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

MapSettings loadMapSettings(const SettingsStorage& storage)
{
    MapSettings map;
    map.showTiles = readStoredBoolean(storage.read(kMapSection, kShowTiles), false);
    map.tileUrl = storedText(storage, kTileUrl, kDefaultTileUrl);
    map.attribution = storedText(storage, kTileAttribution, kDefaultTileAttribution);
    // Another source's notice links where its file says, or nowhere.
    map.attributionLink = storedText(storage, kTileAttributionLink,
                                     map.tileUrl == kDefaultTileUrl ? kDefaultTileAttributionLink : QString());
    // The clamp comes before the conversion to int, because converting a double beyond int's range
    // is undefined. An entry of 0.5 gives 1, and 1e12 gives 100000.
    if (const std::optional<double> megabytes = storedNumber(storage, kTileCacheMB))
        map.cacheMegabytes = int(std::clamp(*megabytes, double(kLeastCacheMegabytes), double(kMostCacheMegabytes)));
    const std::optional<double> latitude = storedNumber(storage, kLatitude);
    const std::optional<double> longitude = storedNumber(storage, kLongitude);
    // Half a position is useless, so unless both numbers can be read the centre stays unset.
    if (latitude && longitude)
        map.centre = GeoPosition{std::clamp(*latitude, -kMaxLatitude, kMaxLatitude), std::clamp(*longitude, -180.0, 180.0)};
    map.zoom = clampZoom(int(storedNumber(storage, kZoom).value_or(map.zoom)));
    return map;
}

void storeShowTiles(SettingsStorage& storage, bool show)
{
    storage.write(kMapSection, kShowTiles, show ? QStringLiteral("true") : QStringLiteral("false"));
}

void storeMapView(SettingsStorage& storage, GeoPosition centre, int zoom)
{
    storage.write(kMapSection, kLatitude, QString::number(centre.latitude, 'f', 6));
    storage.write(kMapSection, kLongitude, QString::number(centre.longitude, 'f', 6));
    storage.write(kMapSection, kZoom, QString::number(zoom));
}

QString tileCacheFolder()
{
    // The generic cache location does not include the application's name, so the path below adds
    // its own folders.
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    return cache.filePath(QStringLiteral("Wayquill/Wayquill Editor/tiles"));
}

} // namespace wq
