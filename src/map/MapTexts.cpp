/*
 * Builds the Map window's title and status texts, with numbers in the user's decimal form.
 */
#include "map/MapTexts.h"

#include "context/DocumentState.h"
#include "text/NumberText.h"

#include <QFileInfo>

namespace wq {

QString mapWindowTitle(const DocumentState& document)
{
    // The marker for a new document is tested first, since it would otherwise be shown as a file
    // name.
    if (document.FileName == kNewDocumentMarker)
        return QStringLiteral("Map - (File Un-named)");
    if (document.FileName.isEmpty())
        return QStringLiteral("Map - No file open");
    return QStringLiteral("Map - ") + QFileInfo(document.FileName).fileName();
}

QString pointerText(GeoPosition position, QChar decimalSymbol)
{
    // Passing both values to one arg call fills the two places in a single pass.
    return QStringLiteral("Latitude %1   Longitude %2")
        .arg(formatCoordinate(position.latitude, decimalSymbol), formatCoordinate(position.longitude, decimalSymbol));
}

QString tileProblemText(const QString& reason)
{
    return QStringLiteral("Map tiles unavailable: ") + reason;
}

QString tileCacheClearedText(qint64 bytes, QChar decimalSymbol)
{
    // A megabyte here is 1024 * 1024 bytes, so 1572864 bytes read as 1.5 MB.
    return QStringLiteral("Tile cache cleared: %1 MB freed.").arg(formatNumber(double(bytes) / (1024 * 1024), 1, decimalSymbol));
}

} // namespace wq
