/*
 * Checks that a CountedText gives its prefix followed by the current count, whatever count came
 * before, and that a QString copied from an earlier result keeps its text.
 */
#include "text/CountedText.h"

#include <gtest/gtest.h>

namespace wq {

TEST(CountedText, EachCountReplacesTheLastAndCopiesKeepTheirText)
{
    CountedText progress(u"Total Waypoints: ");
    EXPECT_EQ(progress.withCount(9), "Total Waypoints: 9");
    EXPECT_EQ(progress.withCount(10), "Total Waypoints: 10");
    EXPECT_EQ(progress.withCount(11), "Total Waypoints: 11");
    // A copy and not a reference: the next count must leave it alone.
    const QString shown = progress.withCount(32767);
    EXPECT_EQ(progress.withCount(5), "Total Waypoints: 5");
    EXPECT_EQ(shown, "Total Waypoints: 32767") << "a label's copy is not rewritten";
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(progress.withCount(-2147483647 - 1), "Total Waypoints: -2147483648");
    EXPECT_EQ(progress.withCount(0), "Total Waypoints: 0");
}

TEST(CountedText, CountingOnByOneGivesEveryCountsText)
{
    CountedText progress(u"Total Waypoints: ");
    const QString prefix = QStringLiteral("Total Waypoints: ");
    QString shown;
    // Counting from -3 crosses the change of sign and each step where the number grows a digit,
    // such as 9 to 10 and 9999 to 10000.
    for (int count = -3; count <= 10001; ++count) {
        const QString& text = progress.withCount(count);
        ASSERT_EQ(text, prefix + QString::number(count));
        // Taken just before the step to 1000, which changes every digit and the length.
        if (count == 999)
            shown = text; // held by a label while the count goes on
    }
    EXPECT_EQ(shown, prefix + QStringLiteral("999"));
    // A long jump, then a step of one up to the largest int, then back to a single digit.
    EXPECT_EQ(progress.withCount(2147483646), prefix + QStringLiteral("2147483646"));
    EXPECT_EQ(progress.withCount(2147483647), prefix + QStringLiteral("2147483647"));
    EXPECT_EQ(progress.withCount(1), prefix + QStringLiteral("1"));
}

} // namespace wq
