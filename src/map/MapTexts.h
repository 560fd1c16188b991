#pragma once

#include "map/WebMercator.h"

#include <QString>

namespace wq {

struct DocumentState;

// "Map - " and the document's file name, as the file-name label names a document without one.
QString mapWindowTitle(const DocumentState& document);

// The mouse's place in the status line, in the six-decimal form of the editor's boxes.
QString pointerText(GeoPosition position, QChar decimalSymbol);

// The one line that says why tiles are missing.
QString tileProblemText(const QString& reason);

// What Clear tile cache says it did.
QString tileCacheClearedText(qint64 bytes, QChar decimalSymbol);

} // namespace wq
