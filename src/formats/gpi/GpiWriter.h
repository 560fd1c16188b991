#pragma once

#include "formats/gpi/GpiBitmap.h"
#include "formats/gpi/GpiPoi.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace wq {

// Everything one .gpi file holds: one group of points named by its category, with the
// category's icon.
struct GpiFileContent {
    quint32 creationTime = 0; // seconds since 1989-12-31 00:00:00 UTC
    QString headerName;       // the name in the file's header, ASCII only
    quint16 codePage = 1252;  // a code page GpiCodePage writes
    QString category;
    GpiBitmap icon;
    std::vector<GpiPoi> pois;
};

// The longest text, in bytes once encoded, that a .gpi file carries in one piece.
inline constexpr qsizetype kMaxGpiTextBytes = 65531;

// The file in the version-00 layout: header records, one group holding the areas of the spatial
// index and, after them, the category with its icon, and the end record. Texts the code page
// lacks characters for get "?" in their place; texts longer than kMaxGpiTextBytes are cut.
QByteArray writeGpi(const GpiFileContent& content);

} // namespace wq
