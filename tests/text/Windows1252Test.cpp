#include "text/Windows1252.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

struct EncodeCase {
    QString text;
    QByteArray expected;
};

} // namespace

TEST(Windows1252, DefinedBytesRoundTripAndUndefinedOnesBecomeReferences)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const char raw = char(byte);
        const QString text = fromWindows1252(QByteArrayView(&raw, 1));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.front(), windows1252Char(uchar(byte)));
        const bool undefined = text.front() == QChar(byte) && byte >= 0x80 && byte <= 0x9F;
        EXPECT_EQ(inWindows1252(text.front()), !undefined) << "byte " << byte;
        const QByteArray written = undefined ? "&#" + QByteArray::number(byte) + ';' : QByteArray(1, raw);
        EXPECT_EQ(toWindows1252Xml(text), written) << "byte " << byte;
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
