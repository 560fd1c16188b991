#include "store/WaypointRecord.h"

#include <gtest/gtest.h>

namespace wq {

TEST(WaypointRecord, RoundTripsThroughStoredForm)
{
    WaypointRecord r;
    r.Name = QStringLiteral("Café");
    r.NodeColour = kColourGrey;
    r.Selected = false;
    r.Email = QStringLiteral("a@b.c");
    r.Speed = QStringLiteral("30");
    const StoredWaypoint s = RecordToStored(r);
    EXPECT_EQ(s[Cell::Name].toString(), QStringLiteral("Café"));
    EXPECT_EQ(s[Cell::NodeColour].toInt(), kColourGrey);
    EXPECT_EQ(StoredToRecord(s), r);
}

TEST(WaypointRecord, SameStoredComparesByKind)
{
    StoredWaypoint a = RecordToStored(WaypointRecord{});
    StoredWaypoint b = a;
    EXPECT_TRUE(SameStored(a, b));

    b[Cell::City] = QStringLiteral("x");
    EXPECT_FALSE(SameStored(a, b));

    a[Cell::City] = QStringLiteral("X");
    EXPECT_FALSE(SameStored(a, b)) << "letter case is significant";

    a = b;
    a[Cell::Latitude] = 51.5;
    b[Cell::Latitude] = 51.5f;
    EXPECT_TRUE(SameStored(a, b)) << "numbers compare numerically";

    b[Cell::Latitude] = QStringLiteral("51.5");
    EXPECT_FALSE(SameStored(a, b)) << "a number never equals a text";

    a[Cell::Selected] = true;
    b = a;
    b[Cell::Selected] = -1;
    EXPECT_TRUE(SameStored(a, b)) << "true counts as -1";
}

} // namespace wq
