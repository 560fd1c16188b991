#pragma once

#include "map/WebMercator.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace wq {

inline const QString kDefaultTileUrl = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
inline const QString kDefaultTileAttribution = QStringLiteral("\u00A9 OpenStreetMap contributors");
inline const QString kDefaultTileAttributionLink = QStringLiteral("https://www.openstreetmap.org/copyright");

// Where tiles come from: an address template with {z}, {x} and {y}, on the web (http, https)
// or in a folder (file).
class TileSource {
public:
    explicit TileSource(QString urlTemplate);

    const QString& urlTemplate() const { return template_; }
    // Why the template cannot give tile addresses; nothing when it can.
    const std::optional<QString>& problem() const { return problem_; }
    // The tile's address; an empty URL when the template cannot give one.
    QUrl urlOf(const TileKey& key) const;

private:
    QString template_;
    std::optional<QString> problem_;
};

} // namespace wq
