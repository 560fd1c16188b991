#pragma once

#include "formats/gpi/GpiPoi.h"
#include "store/WaypointStore.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace wq {

// What a .gpi file holds for this program: its points of interest with their texts decoded.
// Group and category names are not kept: a waypoint has no field for them.
struct GpiParseResult {
    std::vector<GpiPoi> pois;
    quint16 codePage = 0;
    // Why the file cannot be read, as a sentence; empty when it was read.
    QString problem;
    // The file holds more points than were asked for; the first of them were read.
    bool overflowed = false;

    bool succeeded() const { return problem.isEmpty(); }
};

// Reads the records of a whole file: version 00 and 01 layouts, every code page GpiCodePage
// reads, texts in several languages (English when present, else the first), areas nested in
// areas, and records of unknown kinds skipped by their size. Any size that does not fit its
// place, a file cut short or without its end record, and an encrypted or obfuscated file give a
// problem and no points at all. Reading stops at the point after the first maxPois, so that a
// file claiming more points than a document holds costs no more memory than that.
GpiParseResult parseGpi(QByteArrayView bytes, int maxPois = kMaxWaypoints);

} // namespace wq
