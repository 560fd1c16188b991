/*
 * Checks an address template once, on construction, and fills it in for each tile asked for. Every
 * later urlOf relies on that stored verdict.
 */
#include "map/TileSource.h"

namespace wq {

namespace {

const QString kZoom = QStringLiteral("{z}");
const QString kColumn = QStringLiteral("{x}");
const QString kRow = QStringLiteral("{y}");

QString expanded(QString text, const TileKey& key)
{
    text.replace(kZoom, QString::number(key.zoom));
    text.replace(kColumn, QString::number(key.x));
    text.replace(kRow, QString::number(key.y));
    return text;
}

std::optional<QString> problemOf(const QString& urlTemplate)
{
    if (!urlTemplate.contains(kZoom) || !urlTemplate.contains(kColumn) || !urlTemplate.contains(kRow))
        return QStringLiteral("the tile address \"%1\" lacks {z}, {x} or {y}").arg(urlTemplate);
    // Parsed with tile 0/0/0 filled in, so the check sees an address of the kind urlOf will give,
    // without braces.
    const QUrl sample(expanded(urlTemplate, TileKey{}));
    const QString scheme = sample.scheme().toLower();
    // A web address needs a host and a file address a path; the scheme alone is not enough.
    const bool web = (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !sample.host().isEmpty();
    const bool folder = scheme == QStringLiteral("file") && !sample.path().isEmpty();
    if (!sample.isValid() || !(web || folder))
        return QStringLiteral("the tile address \"%1\" is no http, https or file address").arg(urlTemplate);
    return std::nullopt;
}

} // namespace

// problem_ is worked out from the member, not the moved-from parameter, so template_ must stay
// declared before it.
TileSource::TileSource(QString urlTemplate) : template_(std::move(urlTemplate)), problem_(problemOf(template_))
{
}

QUrl TileSource::urlOf(const TileKey& key) const
{
    return problem_ ? QUrl() : QUrl(expanded(template_, key));
}

} // namespace wq
