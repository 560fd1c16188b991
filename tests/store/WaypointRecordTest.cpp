/*
 * Checks when two waypoint records count as equal in storage, and what a blank record holds.
 * Fields such as Latitude and Speed can carry a number, a text or a truth value, so the kind of
 * value matters as well as its content.
 */
#include "store/WaypointRecord.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

namespace wq {

TEST(WaypointRecord, SameStoredComparesByKind)
{
    WaypointRecord a;
    WaypointRecord b = a;
    EXPECT_TRUE(SameStored(a, b));

    b.City = QStringLiteral("x");
    EXPECT_FALSE(SameStored(a, b));

    a.City = QStringLiteral("X");
    EXPECT_FALSE(SameStored(a, b)) << "letter case is significant";

    // Evens out the City texts first, so that the comparisons below depend on Latitude alone.
    a = b;
    a.Latitude = 51.5;
    // 51.5 has an exact form in both float and double, so no rounding gets in the way.
    b.Latitude = 51.5f;
    EXPECT_TRUE(SameStored(a, b)) << "numbers compare numerically";

    b.Latitude = QStringLiteral("51.5");
    EXPECT_FALSE(SameStored(a, b)) << "a number never equals a text";

    a.Speed = true;
    b = a;
    b.Speed = -1;
    EXPECT_TRUE(SameStored(a, b)) << "true counts as -1";
    b.Speed = 1;
    EXPECT_FALSE(SameStored(a, b));

    b = a;
    b.Selected = false;
    EXPECT_FALSE(SameStored(a, b));
}

TEST(WaypointRecord, BlankHoldsZerosInTheLocalesForm)
{
    // Covers point, comma and the Arabic decimal separator, which lies outside Latin-1.
    for (const QChar symbol : {QChar(u'.'), QChar(u','), QChar(u'\u066B')}) {
        const WaypointRecord blank = blankWaypoint(symbol);
        EXPECT_EQ(blank.Latitude, formatCoordinate(0, symbol)) << int(symbol.unicode());
        EXPECT_EQ(blank.Longitude, formatCoordinate(0, symbol)) << int(symbol.unicode());
        EXPECT_EQ(blank.Elevation, formatElevation(0, symbol)) << int(symbol.unicode());
        EXPECT_EQ(blank.Proximity, formatProximity(0, symbol)) << int(symbol.unicode());
        EXPECT_EQ(blank.Speed, formatSpeed(0, symbol)) << int(symbol.unicode());
        EXPECT_EQ(blank.Symbol, kDefaultSymbol);
    }
}

} // namespace wq
