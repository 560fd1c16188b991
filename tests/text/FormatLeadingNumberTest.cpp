#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <random>

namespace wq {

TEST(FormatLeadingNumber, RoundsTheDigitsAsWritten)
{
    struct Case {
        const char* text;
        int decimals;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"-0.1276", 6, "-0,127600"},
        {" \t\n51.5072,0", 6, "51,507200"},
        {"179.9999995", 6, "180,000000"},
        {"-0.0000004", 6, "0,000000"},
        {"-0.0000005", 6, "-0,000001"},
        {"007.5", 6, "7,500000"},
        {".5", 2, "0,50"},
        {"5.", 2, "5,00"},
        {"+2.345", 2, "2,35"},
        {"45.6", 0, "46"},
        {"-2.5", 0, "-3"},
        {"12abc", 1, "12,0"},
        {"abc", 6, "0,000000"},
        {"", 2, "0,00"},
        {"1e", 2, "1,00"},
        {"99.995", 2, "100,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLeadingNumber(QString::fromUtf8(c.text), c.decimals, u','), c.expected)
            << c.text;
}

TEST(FormatLeadingNumber, GivesWhatFormattingTheReadValueGives)
{
    // Texts of every shape files hold, long and short, with and without exponents.
    std::mt19937 random(7);
    const auto digits = [&random](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + int(random() % 10));
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        QString text = (random() % 3 == 0) ? QStringLiteral("-") : QString();
        text += digits(int(random() % 5));
        if (random() % 4 != 0)
            text += u'.' + digits(int(random() % 18));
        if (random() % 10 == 0)
            text += QStringLiteral("e") + QString::number(int(random() % 9) - 4);
        for (const int decimals : {0, 1, 2, 6}) {
            ASSERT_EQ(formatLeadingNumber(text, decimals, u'.'),
                      formatNumber(leadingNumber(text), decimals, u'.'))
                << text.toStdString() << " with " << decimals << " decimals";
        }
    }
}

} // namespace wq
