#include "text/Windows1252.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

struct EncodeCase {
    QString text;
    QByteArray expected;
};

} // namespace

// Bytes 0x80 to 0x9F of the code page as published (Unicode's MICSFT/WINDOWS/CP1252.TXT); 0 for
// the five it leaves undefined. Every other byte is the Latin-1 character of the same value.
constexpr char16_t kPublished80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

// An undefined byte reads as the control character of its value, which is written back as a
// reference: XML readers that decode the code page strictly refuse the byte itself.
TEST(Windows1252, EveryByteReadsAndWritesAsThePublishedCodePage)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        const bool high = byte >= 0x80 && byte <= 0x9F;
        const bool undefined = high && kPublished80To9F[byte - 0x80] == 0;
        const QChar character = high && !undefined ? QChar(kPublished80To9F[byte - 0x80]) : QChar(byte);
        const char raw = char(byte);

        EXPECT_EQ(fromWindows1252(QByteArrayView(&raw, 1)), QString(character));
        EXPECT_EQ(windows1252Char(uchar(byte)), character);
        EXPECT_EQ(inWindows1252(character), !undefined);
        EXPECT_EQ(toWindows1252Xml(QString(character)),
                  undefined ? "&#" + QByteArray::number(byte) + ';' : QByteArray(1, raw));
    }
}

// Any XML reader gives back what was written; no character becomes "?" or a look-alike.
TEST(Windows1252, MissingCharactersBecomeReferences)
{
    const EncodeCase cases[] = {
        {QString::fromUtf16(u"\u041F\u0440\u0438"), QByteArray("&#1055;&#1088;&#1080;")},
        {QString::fromUtf16(u"\u0141\u00F3d\u017A"), QByteArray("&#321;\xF3" "d&#378;")},
        {QString::fromUtf16(u"\u0103\u0150\u0161"), QByteArray("&#259;&#336;\x9A")},
        {QString::fromUtf16(u"\u2212\u2010"), QByteArray("&#8722;&#8208;")},
        {QString::fromUtf16(u"\uFF46\u01E2"), QByteArray("&#65350;&#482;")},
        {QString::fromUtf16(u"\u0080\u0085\u009F"), QByteArray("&#128;&#133;&#159;")},
        {QString::fromUtf16(u"\u6771\u4EAC"), QByteArray("&#26481;&#20140;")},
        {QString::fromUtf16(u"<\U0001F600>"), QByteArray("<&#128512;>")},
        {QString(QChar(0xD83D)) + QChar(u'x') + QChar(0xDE00), QByteArray("x")},
        {QString::fromUtf16(u"u\u0308"), QByteArray("u&#776;")},
        {QString::fromUtf16(u"Z\u00FCrich \u2013 Stra\u00DFe \u20AC5 \u0142"),
         QByteArray("Z\xFCrich \x96 Stra\xDF" "e \x80" "5 &#322;")},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(toWindows1252Xml(c.text), c.expected) << c.text.toStdString();
}

TEST(Windows1252, ComposingGivesTheCodePagesOwnLetters)
{
    const struct {
        QString text;
        QString composed;
    } cases[] = {
        {QString::fromUtf16(u"Mu\u0308nchen"), QString::fromUtf16(u"M\u00FCnchen")},
        {QString::fromUtf16(u"E\u0301 \u212B"), QString::fromUtf16(u"\u00C9 \u00C5")},
        {QString::fromUtf16(u"l\u0301 \u1EA1\u0302"), QString::fromUtf16(u"\u013A \u1EAD")},
        {QString::fromUtf16(u"\u00FCber Caf\u00E9 \u20AC"), QString::fromUtf16(u"\u00FCber Caf\u00E9 \u20AC")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(composedText(c.text), c.composed) << c.text.toStdString();
    EXPECT_EQ(toWindows1252Xml(composedText(QString::fromUtf16(u"Mu\u0308nchen"))),
              QByteArray("M\xFCnchen"));
}

TEST(Windows1252, AsciiAndNulPassThrough)
{
    const QString text = QString::fromUtf16(u"name,\0\r\n\x7F", 9);
    EXPECT_EQ(toWindows1252Xml(text), QByteArray("name,\0\r\n\x7F", 9));
    EXPECT_EQ(fromWindows1252(QByteArray("name,\0\r\n\x7F", 9)), text);
}

} // namespace wq
