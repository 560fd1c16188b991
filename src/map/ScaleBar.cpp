/*
 * Picks the unit from the longest distance that fits, rounds that distance down, and converts it
 * back to pixels for the bar's length.
 */
#include "map/ScaleBar.h"

#include <cmath>

namespace wq {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kFeetPerMile = 5280;

// The largest 1, 2 or 5 times a power of ten that is at most `limit`.
double roundDown(double limit)
{
    // For a limit of 370 the power is 100; 500 is too much, so the result is 200. The limit must
    // be above zero for the logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit)
            return step * power;
    }
    // Reached only when floating-point rounding puts the power itself just above the limit.
    return power;
}

ScaleBar bar(double units, double unitPixels, const QString& unit)
{
    return ScaleBar{units * unitPixels, QString::number(units) + QLatin1Char(' ') + unit};
}

} // namespace

ScaleBar scaleBar(double metresPerPixel, bool metric, double maxPixels)
{
    // Written as negated comparisons so that NaN also gives the empty bar.
    if (!(metresPerPixel > 0) || !(maxPixels > 0))
        return {};
    const double longest = metresPerPixel * maxPixels;
    if (metric) {
        if (longest >= 1000)
            return bar(roundDown(longest / 1000), 1000 / metresPerPixel, QStringLiteral("km"));
        return bar(roundDown(longest), 1 / metresPerPixel, QStringLiteral("m"));
    }
    const double feet = longest / kMetresPerFoot;
    const double pixelsPerFoot = kMetresPerFoot / metresPerPixel;
    if (feet >= kFeetPerMile)
        return bar(roundDown(feet / kFeetPerMile), kFeetPerMile * pixelsPerFoot, QStringLiteral("mi"));
    return bar(roundDown(feet), pixelsPerFoot, QStringLiteral("ft"));
}

} // namespace wq
