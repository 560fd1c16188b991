#pragma once

#include "formats/gpi/GpiBitmap.h"
#include "formats/gpi/GpiPoi.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace wq {

// A category of points and its icon, by the icon's place among the file's icons.
struct GpiCategory {
    QString name;
    std::size_t icon = 0;

    bool operator==(const GpiCategory&) const = default;
};

// Everything one .gpi file holds: one named group of points in categories, each category with
// its icon.
struct GpiFileContent {
    quint32 creationTime = 0; // seconds since 1989-12-31 00:00:00 UTC
    QString headerName;       // the name in the file's header, ASCII only
    quint16 codePage = 1252;  // a code page GpiCodePage writes
    QString group;
    std::vector<GpiCategory> categories; // numbered 0, 1, 2... in this order
    std::vector<GpiBitmap> icons;        // numbered 0, 1, 2... in this order
    std::vector<GpiPoi> pois;            // each naming its category by number
};

// The longest text, in bytes once encoded, that a .gpi file carries in one piece.
inline constexpr qsizetype kMaxGpiTextBytes = 65531;

// The file in the version-00 layout: header records, one group holding the areas of the spatial
// index over all points and, after them, the categories with their icons and the icons' pictures,
// and the end record. Texts the code page
// lacks characters for get "?" in their place; texts longer than kMaxGpiTextBytes are cut.
QByteArray writeGpi(const GpiFileContent& content);

} // namespace wq
