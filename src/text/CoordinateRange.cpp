/*
 * Judges the longitude after rounding, by formatting it and reading that text back.
 */
#include "text/CoordinateRange.h"

#include "text/NumberText.h"

namespace wq {

bool longitudeHeldAtBound(double value)
{
    return std::abs(leadingNumber(formatCoordinate(value, u'.'))) >= 180.0;
}

} // namespace wq
