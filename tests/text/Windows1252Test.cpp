#include "text/Windows1252.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

struct EncodeCase {
    QString text;
    QByteArray expected;
};

} // namespace

TEST(Windows1252, EveryByteRoundTrips)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const char raw = char(byte);
        const QString text = fromWindows1252(QByteArrayView(&raw, 1));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.front(), windows1252Char(uchar(byte)));
        EXPECT_EQ(toWindows1252(text), QByteArray(1, raw)) << "byte " << byte;
    }
}

TEST(Windows1252, HighHalfFollowsTheCodePage)
{
    EXPECT_EQ(windows1252Char(0x80), QChar(0x20AC));
    EXPECT_EQ(windows1252Char(0x85), QChar(0x2026));
    EXPECT_EQ(windows1252Char(0x92), QChar(0x2019));
    EXPECT_EQ(windows1252Char(0x9F), QChar(0x0178));
    EXPECT_EQ(windows1252Char(0xA0), QChar(0x00A0));
    EXPECT_EQ(windows1252Char(0xFF), QChar(0x00FF));
    for (uchar undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(windows1252Char(undefined), QChar(undefined));
}

TEST(Windows1252, MissingCharactersFallBackToPlainFormsOrQuestionMark)
{
    const EncodeCase cases[] = {
        {QString::fromUtf16(u"\u0103\u0150\u0161"), QByteArray("aO\x9A")}, // decomposed; š is held
        {QString::fromUtf16(u"\u0142\u0141\u0111\u0110\u0131\u0127\u0126\u0167\u0166"),
         QByteArray("lLdDihHtT")},
        {QString::fromUtf16(u"\u0140\u013F\u017F"), QByteArray("lLs")},
        {QString::fromUtf16(u"\u2010\u2011\u2212"), QByteArray("---")},
        {QString::fromUtf16(u"\u01E2"), QByteArray("\xC6")},  // AE with macron
        {QString::fromUtf16(u"\uFF46"), QByteArray("f")},     // fullwidth f
        {QString::fromUtf16(u"a\u00A0b"), QByteArray("a\xA0" "b")},
        {QString::fromUtf16(u"\u0080\u0085\u009F"), QByteArray("???")},
        {QString::fromUtf16(u"\u4E2D"), QByteArray("?")},
        {QString::fromUtf16(u"\u02D8"), QByteArray("?")},     // a lone breve is not a blank
        {QString::fromUtf16(u"<\U0001F600>"), QByteArray("<?>")},
        {QString(QChar(0xD83D)) + QChar(u'x') + QChar(0xDE00), QByteArray("?x?")},
        {QString::fromUtf16(u"Z\u00FCrich \u2013 Stra\u00DFe \u20AC5"),
         QByteArray("Z\xFCrich \x96 Stra\xDF" "e \x80" "5")},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(toWindows1252(c.text), c.expected) << c.text.toStdString();
}

TEST(Windows1252, AsciiAndNulPassThrough)
{
    const QString text = QString::fromUtf16(u"name,\0\r\n\x7F", 9);
    EXPECT_EQ(toWindows1252(text), QByteArray("name,\0\r\n\x7F", 9));
    EXPECT_EQ(fromWindows1252(QByteArray("name,\0\r\n\x7F", 9)), text);
}

} // namespace wq
