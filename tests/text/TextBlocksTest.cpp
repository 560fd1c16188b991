#include "text/TextBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace wq {

namespace {

std::array<QString, 5> sampleCopies(TextBlocks& blocks)
{
    return blocks.copy<5>({QStringView(u"-1.250000"), QStringView(), QStringView(u""),
                           QStringView(u"Fuel Station"), QStringView(u"Open 7-22")});
}

bool follows(const QString& later, const QString& earlier)
{
    return later.constData() == earlier.constData() + earlier.size() + 1;
}

} // namespace

TEST(TextBlocks, CopiesEachTextWithItsNullnessAndEnding)
{
    TextBlocks blocks;
    const std::array<QString, 5> copies = sampleCopies(blocks);
    EXPECT_EQ(copies[0], "-1.250000");
    EXPECT_TRUE(copies[1].isNull());
    EXPECT_TRUE(copies[2].isEmpty());
    EXPECT_FALSE(copies[2].isNull());
    EXPECT_EQ(copies[3], "Fuel Station");
    EXPECT_EQ(copies[4], "Open 7-22");
    for (const QString& copy : copies)
        EXPECT_EQ(copy.utf16()[copy.size()], u'\0') << copy.toStdString();
    // The texts follow one another, each after the NUL of the one before.
    EXPECT_TRUE(follows(copies[3], copies[0]));
    EXPECT_TRUE(follows(copies[4], copies[3]));
}

TEST(TextBlocks, ChangingOneCopyLeavesTheOthersAlone)
{
    TextBlocks blocks;
    std::array<QString, 5> copies = sampleCopies(blocks);
    const std::array<QString, 5> next = sampleCopies(blocks);
    copies[0].append(u"0000");
    copies[3][0] = u'W';
    copies[4].prepend(u"Shop: ");
    EXPECT_EQ(copies[0], "-1.2500000000");
    EXPECT_EQ(copies[3], "Wuel Station");
    EXPECT_EQ(copies[4], "Shop: Open 7-22");
    EXPECT_EQ(next[0], "-1.250000");
    EXPECT_EQ(next[3], "Fuel Station");
}

TEST(TextBlocks, TheLastCopyLeftGrowsOverThePartsOfThoseGone)
{
    QString survivor;
    {
        TextBlocks blocks;
        std::array<QString, 5> copies = sampleCopies(blocks);
        sampleCopies(blocks);
        survivor = copies[3];
    }
    const QChar* before = survivor.constData();
    survivor.append(u"0000");
    EXPECT_EQ(survivor.constData(), before); // in place, over the next copies' parts
    survivor.append(QString(3000, u'x'));
    EXPECT_EQ(survivor, "Fuel Station0000" + QString(3000, u'x'));
}

TEST(TextBlocks, FillsABlockRowAfterRowAndKeepsItWhileACopyUsesIt)
{
    // With its NUL, each copy takes a tenth of a block.
    const QString tenth(TextBlocks::kBlockUnits / 10 - 1, u'a');
    std::vector<QString> copies;
    {
        TextBlocks blocks;
        for (int row = 0; row < 30; ++row)
            copies.push_back(blocks.copy<1>({QStringView(tenth)})[0]);
        for (int row = 1; row < 30; ++row)
            EXPECT_EQ(follows(copies[row], copies[row - 1]), row % 10 != 0) << row;
        // Copies dropped, or moved out of their block, while it is still being filled.
        for (int row = 0; row < 30; row += 3) {
            copies[row] = QString();
            copies[row + 1].data();
        }
        const std::array<QString, 1> next = blocks.copy<1>({QStringView(u"next")});
        EXPECT_FALSE(follows(next[0], copies.back()));
    }
    // Read after the blocks are gone: the sanitizer build catches a block freed too soon, or one
    // that is never freed.
    for (int row = 0; row < 30; ++row)
        EXPECT_EQ(copies[row], row % 3 == 0 ? QString() : tenth) << row;
}

TEST(TextBlocks, GivesTextsLongerThanABlockOneOfTheirOwn)
{
    TextBlocks blocks;
    const std::array<QString, 1> before = blocks.copy<1>({QStringView(u"before")});
    const QString longText(TextBlocks::kBlockUnits + 1, u'L');
    const std::array<QString, 2> own = blocks.copy<2>({QStringView(longText), QStringView(u"end")});
    const std::array<QString, 1> after = blocks.copy<1>({QStringView(u"after")});
    EXPECT_EQ(own[0], longText);
    EXPECT_TRUE(follows(own[1], own[0]));
    EXPECT_TRUE(follows(after[0], before[0])); // the shared block goes on where it was
}

TEST(TextBlocks, GivesCopiesOfOnlyEmptyTextsWithoutABlock)
{
    TextBlocks blocks;
    const std::array<QString, 2> copies = blocks.copy<2>({QStringView(), QStringView(u"")});
    EXPECT_TRUE(copies[0].isNull());
    EXPECT_TRUE(copies[1].isEmpty());
    EXPECT_FALSE(copies[1].isNull());
}

} // namespace wq
