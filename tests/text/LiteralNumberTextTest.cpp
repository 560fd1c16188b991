/*
 * Checks that the texts of 0 to 999 come back equal and without an allocation of their own, while
 * nine other texts give a null string.
 */
#include "text/LiteralNumberText.h"

#include <gtest/gtest.h>

namespace wq {

TEST(LiteralNumberText, GivesEverySmallNumberItsOwnDigits)
{
    for (int n = 0; n < 1000; ++n) {
        const QString digits = QString::number(n);
        const QString literal = literalNumberText(digits);
        ASSERT_EQ(literal, digits);
        ASSERT_FALSE(literal.isDetached()) << "held like a literal, not allocated";
    }
}

TEST(LiteralNumberText, LeavesEveryOtherTextToTheCaller)
{
    // Near misses such as "05" and "5.0" must not be taken for 5.
    for (const char16_t* text : {u"", u"1000", u"-5", u"05", u"00", u"5.0", u"5,0", u"٥", u"x"})
        EXPECT_TRUE(literalNumberText(QStringView(text)).isNull()) << QString::fromUtf16(text).toStdString();
}

} // namespace wq
