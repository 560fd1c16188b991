#pragma once

#include <QString>

namespace wq {

// The scale bar: the longest round distance (1, 2 or 5 times a power of ten) that fits in
// `maxPixels`, in metres and kilometres in metric mode, in feet and miles otherwise.
struct ScaleBar {
    double pixels = 0;
    QString label;

    bool operator==(const ScaleBar&) const = default;
};

ScaleBar scaleBar(double metresPerPixel, bool metric, double maxPixels);

} // namespace wq
