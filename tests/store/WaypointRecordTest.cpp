#include "store/WaypointRecord.h"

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

    a = b;
    a.Latitude = 51.5;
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

} // namespace wq
