/*
 * Checks the latitude and longitude limits with one table of values close to them.
 */
#include "text/CoordinateRange.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace wq {
namespace {

TEST(CoordinateRangeTest, BothTheValueAndItsSixDecimalFormMustBeInRange)
{
    struct Case {
        double value;
        bool latitude;
        bool longitude;
    };
    // 90.0000004 would be written as 90.000000 but is itself past 90, so it fails as a latitude.
    // 179.9999996 is below 180 but rounds to 180.000000, and longitude leaves 180 out while
    // latitude takes in 90 and -90.
    const Case cases[] = {
        {0, true, true},
        {90, true, true},
        {-90, true, true},
        {90.0000004, false, true},
        {179.999999, false, true},
        {179.9999994, false, true},
        {179.9999996, false, false}, // held as 180.000000
        {-179.9999996, false, false},
        {180, false, false},
        {std::numeric_limits<double>::infinity(), false, false},
        {std::nan(""), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latitudeInRange(c.value), c.latitude) << c.value;
        EXPECT_EQ(longitudeInRange(c.value), c.longitude) << c.value;
    }
}

} // namespace
} // namespace wq
