#pragma once

#include <QChar>
#include <QString>

namespace wq {

// The lines of latitude and longitude drawn on the map without tiles: the smallest step of
// degrees (90, 45, 30, 15 or 10 degrees, or 5, 2 or 1 times a power of ten below that) whose
// lines stand at least `minPixels` apart at `pixelsPerDegree` of longitude.
double graticuleStep(double pixelsPerDegree, double minPixels);

// A line's label: whole degrees or as many decimals as the step needs, in the locale's form,
// with N, S, E or W ("51.5°N", "0°", "180°").
QString graticuleLabel(double degrees, double step, bool latitude, QChar decimalSymbol);

} // namespace wq
