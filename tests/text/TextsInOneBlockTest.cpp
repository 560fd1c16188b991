/*
 * Copies several texts into one shared allocation and checks that the resulting strings still
 * behave as separate ones. The same five samples are tested for content, for their layout in
 * memory and for changes to one copy while others are alive.
 */
#include "text/TextsInOneBlock.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

// The null and the empty text take no room in the block. The first text has nine characters and a
// NUL, so the text at index 3 starts ten units after the one at index 0.
std::array<QString, 5> sampleCopies()
{
    return textsInOneBlock<5>({QStringView(u"-1.250000"), QStringView(), QStringView(u""),
                               QStringView(u"Fuel Station"), QStringView(u"Open 7-22")});
}

} // namespace

TEST(TextsInOneBlock, CopiesEachTextWithItsNullnessAndEnding)
{
    const std::array<QString, 5> copies = sampleCopies();
    EXPECT_EQ(copies[0], "-1.250000");
    EXPECT_TRUE(copies[1].isNull());
    EXPECT_TRUE(copies[2].isEmpty());
    EXPECT_FALSE(copies[2].isNull());
    EXPECT_EQ(copies[3], "Fuel Station");
    EXPECT_EQ(copies[4], "Open 7-22");
    for (const QString& copy : copies)
        EXPECT_EQ(copy.utf16()[copy.size()], u'\0') << copy.toStdString();
    // The texts follow one another, each after the NUL of the one before.
    EXPECT_EQ(copies[3].constData(), copies[0].constData() + copies[0].size() + 1);
    EXPECT_EQ(copies[4].constData(), copies[3].constData() + copies[3].size() + 1);
}

TEST(TextsInOneBlock, ChangingOneCopyLeavesTheOthersAlone)
{
    std::array<QString, 5> copies = sampleCopies();
    // Written in place, this would run into "Fuel Station", so the copy has to move to memory of
    // its own first.
    copies[0].append(u"0000");
    copies[3][0] = u'W';
    copies[4].prepend(u"Shop: ");
    EXPECT_EQ(copies[0], "-1.2500000000");
    EXPECT_EQ(copies[3], "Wuel Station");
    EXPECT_EQ(copies[4], "Shop: Open 7-22");

    // The last copy left has the block to itself and may grow over the parts of those gone.
    std::array<QString, 5> fresh = sampleCopies();
    QString survivor = fresh[0];
    // Releases the other users of the block; until then the survivor could not grow in place.
    fresh = {};
    survivor.append(u"0000"); // in place
    // The five texts took 33 units with their NULs, so 213 characters need new memory.
    survivor.append(QString(200, u'x'));
    EXPECT_EQ(survivor, "-1.2500000000" + QString(200, u'x'));
    EXPECT_EQ(copies[3], "Wuel Station");
}

TEST(TextsInOneBlock, GivesCopiesOfOnlyEmptyTextsWithoutABlock)
{
    const std::array<QString, 2> copies = textsInOneBlock<2>({QStringView(), QStringView(u"")});
    EXPECT_TRUE(copies[0].isNull());
    EXPECT_TRUE(copies[1].isEmpty());
    EXPECT_FALSE(copies[1].isNull());
}

} // namespace wq
