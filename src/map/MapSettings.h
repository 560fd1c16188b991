#pragma once

#include "map/WebMercator.h"

#include <QString>
#include <optional>

namespace wq {

class SettingsStorage;

inline const QString kMapSection = QStringLiteral("Map");
inline constexpr int kDefaultTileCacheMegabytes = 50;

// What the Map window keeps in the settings file, group [Map], besides its place on the screen.
// Only ShowTiles and the view are written by the program; the tile source and the cache size are
// the user's to change in the file.
struct MapSettings {
    bool showTiles = false;
    QString tileUrl;
    QString attribution;
    QString attributionLink;
    int cacheMegabytes = kDefaultTileCacheMegabytes;
    // The centre and zoom of the view when the window was last hidden.
    std::optional<GeoPosition> centre;
    int zoom = 2;
};

MapSettings loadMapSettings(const SettingsStorage& storage);
void storeShowTiles(SettingsStorage& storage, bool show);
void storeMapView(SettingsStorage& storage, GeoPosition centre, int zoom);

// The folder of the tile cache: "Wayquill/Wayquill Editor/tiles" in the user's cache folder
// ($XDG_CACHE_HOME, by default ~/.cache).
QString tileCacheFolder();

} // namespace wq
