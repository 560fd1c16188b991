/*
 * Checks how a waypoint whose name is taken gets renamed in place with a counter that the caller
 * keeps between calls. The first flag allows the rename, and the second also greys and deselects
 * the record.
 */
#include "store/DuplicateNames.h"

#include <QSet>
#include <gtest/gtest.h>

namespace wq {

TEST(DuplicateNames, AppendsTheCounterUntilTheNameIsFree)
{
    QSet<QString> taken{"Home", "Home1"};
    const auto isTaken = [&taken](const QString& n) { return taken.contains(n); };
    int counter = 1;
    WaypointRecord r;
    r.Name = "Home";
    r.NodeColour = kColourBlue;

    // "Home" becomes "Home1", which is taken too, and then "Home12"; the counter is left on 3, the
    // next number to use.
    ASSERT_TRUE(resolveDuplicateName(r, {true, true}, counter, isTaken));
    EXPECT_EQ(r.Name, "Home12") << "the second clash appends the next number after the first";
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(r.NodeColour, kColourGrey);
    EXPECT_FALSE(r.Selected);
}

TEST(DuplicateNames, KeepsColourWhenNotFlaggingAndRefusesWithoutRenaming)
{
    const auto isTaken = [](const QString& n) { return n == "Cafe"; };
    int counter = 2;
    WaypointRecord r;
    r.Name = "Cafe";
    r.NodeColour = kColourRed;
    ASSERT_TRUE(resolveDuplicateName(r, {true, false}, counter, isTaken));
    EXPECT_EQ(r.Name, "Cafe2");
    EXPECT_EQ(r.NodeColour, kColourRed);
    EXPECT_TRUE(r.Selected);

    WaypointRecord refused;
    refused.Name = "Cafe";
    // The counter went from 2 to 3 in the call above, and a refusal uses up no number.
    EXPECT_FALSE(resolveDuplicateName(refused, {false, true}, counter, isTaken));
    EXPECT_EQ(refused.Name, "Cafe");
    EXPECT_EQ(counter, 3);
}

} // namespace wq
