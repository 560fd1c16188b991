/*
 * Picks a round spacing for grid lines from the map's scale, and labels a line with just the
 * decimals that spacing needs.
 */
#include "map/Graticule.h"

#include "text/NumberText.h"

#include <cmath>

namespace wq {

namespace {

constexpr double kLargeSteps[] = {10, 15, 30, 45, 90};

} // namespace

double graticuleStep(double pixelsPerDegree, double minPixels)
{
    // The negated test also catches NaN, which a plain <= 0 test would let through.
    if (!(pixelsPerDegree > 0))
        return 90;
    const double degrees = minPixels / pixelsPerDegree;
    if (degrees > 5) {
        for (const double step : kLargeSteps) {
            if (step >= degrees)
                return step;
        }
        return 90;
    }
    // For 0.3 degrees the power is 0.1, so 0.1 and 0.2 are too small and 0.5 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(degrees)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= degrees)
            return step * power;
    }
    return 10 * power;
}

QString graticuleLabel(double degrees, double step, bool latitude, QChar decimalSymbol)
{
    // Subtracting 1e-9 keeps rounding noise in the logarithm from adding a decimal: 0.01 gives 2,
    // 0.5 gives 1.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    const double size = std::abs(degrees);
    QString text = formatNumber(size, decimals, decimalSymbol) + QChar(0x00B0);
    // Nothing beside the equator, the prime meridian and the 180th meridian.
    if (size < step / 2 || (!latitude && std::abs(size - 180) < step / 2))
        return text;
    if (latitude)
        return text + (degrees > 0 ? QLatin1Char('N') : QLatin1Char('S'));
    return text + (degrees > 0 ? QLatin1Char('E') : QLatin1Char('W'));
}

} // namespace wq
