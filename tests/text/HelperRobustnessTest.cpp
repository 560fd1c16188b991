/*
 * Feeds hostile-looking but possible texts to the text helpers and checks only what must hold for
 * any input: sizes that may not shrink or grow, emptiness that is kept, and a round trip. Exact
 * results matter only in the second test, for numbers beyond a double's range.
 */
#include "text/NumberText.h"
#include "text/PhoneRecognition.h"
#include "text/TextHelpers.h"
#include "text/Windows1252.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

namespace wq {

namespace {

QStringList awkwardTexts()
{
    // The length of 9 keeps both NULs, where a terminated string would end at the first. The next
    // but one puts half a surrogate pair at each end. The long repeats make a helper that recurses
    // or rescans for each character overflow the stack or become very slow.
    return {
        QString(),
        QStringLiteral(" "),
        QString::fromUtf16(u"12\0 34,5\0", 9),
        QString::fromUtf16(u"\u0141\u00F3d\u017A \u6771\u4EAC \U0001F600 \uFFFF"),
        QString(QChar(0xDC00)) + QStringLiteral("1,5") + QChar(0xD800),
        QStringLiteral("Tel: (0) 12 ").repeated(20000),
        QStringLiteral("( ").repeated(100000),
        QStringLiteral("9").repeated(400),
        QStringLiteral("0.") + QStringLiteral("0").repeated(1000) + QStringLiteral("1"),
    };
}

} // namespace

TEST(HelperRobustness, EveryHelperCopesWithAnyText)
{
    for (const QString& text : awkwardTexts()) {
        // Cut to 40 characters, as some of the texts are hundreds of thousands long.
        SCOPED_TRACE(text.left(40).toStdString());
        const double number = leadingNumber(text);
        EXPECT_FALSE(std::isnan(number));
        // The result does not matter here, only that the call returns.
        readsAsNumber(text, u',');
        EXPECT_FALSE(formatNumber(number, 2, u',').isEmpty());
        EXPECT_GE(ToPointDecimal(text, u',').size(), text.size());
        EXPECT_GE(CharCodestoHTML(text).size(), text.size());
        EXPECT_EQ(LinkToPath(PathToLink(text, true)), text);
        EXPECT_LE(TrimAtNul(text).size(), text.size());
        EXPECT_EQ(FullStoredPath(text).isEmpty(), text.isEmpty());
        EXPECT_LE(stripXmlForbidden(text).size(), text.size());

        const QByteArray bytes = toWindows1252Xml(text);
        // Windows-1252 has one byte for each character, so decoding may neither drop nor join any.
        EXPECT_EQ(fromWindows1252(bytes).size(), bytes.size());
        EXPECT_EQ(composedText(text).isEmpty(), text.isEmpty());
        isWebAddress(text);

        EXPECT_LE(CollectPhoneDigits(text, false).size(), text.size());
        NumberAfterPrefix(text, u"TEL:", 7);
        // A copy, because the search can change its arguments and text is const. The second search
        // goes on with whatever the first left in both strings.
        QString description = text;
        QString phone;
        FindPhoneNumber(description, phone, PhoneSearch{0, QStringLiteral("(")});
        FindPhoneNumber(description, phone, PhoneSearch{});
    }
}

TEST(HelperRobustness, ExtremeNumberTextsStayInRange)
{
    // 400 nines are beyond the largest double, about 1.8e308, and read as infinity; the 1 after a
    // thousand zeros is too small and reads as zero.
    EXPECT_EQ(leadingNumber(QStringLiteral("9").repeated(400)), HUGE_VAL);
    EXPECT_EQ(leadingNumber(QStringLiteral("0.") + QStringLiteral("0").repeated(1000)
                            + QStringLiteral("1")),
              0.0);
    // A 1 followed by 300 places makes 301 digits, with no exponent and no grouping.
    EXPECT_EQ(formatNumber(1e300, 0, u'.').size(), 301);
}

} // namespace wq
