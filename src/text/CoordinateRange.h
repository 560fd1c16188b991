#pragma once

#include <cmath>

namespace wq {

// A coordinate is held as text with six decimals, and it must be in range both as read and as
// held: a longitude of 179.9999996 would be held as 180.000000, which no GPX file may carry and
// the program could not read back. NaN and infinities are out of range. Inline, as the CSV reader
// asks for every row.

// Whether a longitude within a millionth of ±180 is held as ±180.000000.
bool longitudeHeldAtBound(double value);

// From -90 to 90. The bounds belong to the range, so rounding to six decimals cannot leave it.
inline bool latitudeInRange(double value)
{
    return value >= -90.0 && value <= 90.0;
}

// Above -180 and below 180.
inline bool longitudeInRange(double value)
{
    return value > -180.0 && value < 180.0
        && (std::abs(value) < 179.999999 || !longitudeHeldAtBound(value));
}

} // namespace wq
