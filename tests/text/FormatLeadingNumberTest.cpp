/*
 * Tests the direct route from a field's text to its fixed-decimal form. A table pins down the
 * rounding, a large set of fixed and random texts is compared with the slower route of reading a
 * double and formatting it, and the last test checks that a text already in the right form is
 * handed back without a copy.
 */
#include "text/NumberText.h"

#include <QStringList>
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
    // Input uses "." and output ",", so "51.5072,0" ends at its comma. Halves round away from
    // zero: -2.5 gives -3, and 99.995 carries through to 100,00. A result of zero loses its minus,
    // as -0.0000004 shows, while -0.0000005 still reaches -0,000001. An exponent without digits is
    // ignored, and text without a number counts as zero.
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

TEST(FormatLeadingNumber, GivesWhatReadingAndFormattingTheValueGive)
{
    // Texts of every shape files hold, long and short, with and without exponents.
    std::mt19937 random(7);
    const auto digits = [&random](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + int(random() % 10));
        return text;
    };
    // And texts at the edge of the fixed format, which may come back as they are.
    QStringList texts = {"-0.000000", "0.000000", "-0", "0", "00.000000", "-12.500000", "0.000001",
                         "123456789.123456", "1234567890.123456", "0.123456789012345678",
                         "999999999999999", "9999999999999999", "12.50000", "12.5000000", "1.0",
                         // Coordinates, whose last eight units are checked at once: every unit
                         // of them and the place of the "." matter.
                         "-179.999999", "100.000000", "-000.000001", "1000.000000", "12,345678",
                         "1.2345678", "-.2345678", "12.34567:", "1/.234567", "12.3456/8",
                         QString::fromUtf16(u"12.3456\uFF17"), QString::fromUtf16(u"\u0661.234567"),
                         QString::fromUtf16(u"1\u8030.234567")};
    // The generator has a fixed seed, so a failing text comes back on every run. Each text has up
    // to four whole digits, in about three of four cases a "." with up to 17 decimals, and in one
    // of ten an exponent from -4 to 4. Both digit counts can be 0, so texts such as "", "-" and
    // "-." can occur too.
    for (int i = 0; i < 20000; ++i) {
        QString text = (random() % 3 == 0) ? QStringLiteral("-") : QString();
        text += digits(int(random() % 5));
        if (random() % 4 != 0)
            text += u'.' + digits(int(random() % 18));
        if (random() % 10 == 0)
            text += QStringLiteral("e") + QString::number(int(random() % 9) - 4);
        texts << text;
    }
    for (const QString& text : texts) {
        for (const int decimals : {0, 1, 2, 6}) {
            // The reference result: the number is read and then formatted in two separate steps.
            const QString expected = formatNumber(leadingNumber(text), decimals, u'.');
            ASSERT_EQ(formatLeadingNumber(text, decimals, u'.'), expected)
                << text.toStdString() << " with " << decimals << " decimals";
            ASSERT_EQ(formatLeadingNumber(QStringView(text), decimals, u'.'), expected) << text.toStdString();
            const FieldNumber field = readFieldNumber(text, decimals, u'.');
            // A null text means that the field already has the wanted form, so the field itself is
            // compared.
            ASSERT_EQ(field.text.isNull() ? text : field.text, expected) << text.toStdString();
            ASSERT_EQ(field.isNumber, readsAsNumber(text, u'.')) << text.toStdString();
            // Compared exactly, without a tolerance: both routes must give the same double.
            ASSERT_EQ(field.value, leadingNumber(text)) << text.toStdString();
        }
    }
}

TEST(FormatLeadingNumber, TextAlreadyInTheFixedFormatIsNotCopied)
{
    const QString coordinate = QString::fromLatin1("-51.507200");
    // Sharing the same data proves that no new string was made; equal text alone would not.
    EXPECT_TRUE(formatLeadingNumber(coordinate, 6, u'.').isSharedWith(coordinate));
    EXPECT_EQ(formatLeadingNumber(coordinate, 6, u','), "-51,507200");

    const FieldNumber asWritten = readFieldNumber(coordinate, 6, u'.');
    EXPECT_TRUE(asWritten.isNumber);
    EXPECT_TRUE(asWritten.text.isNull()) << "the field itself is the text";
    EXPECT_EQ(asWritten.value, -51.5072);
    // The leading space here, and the other separator on the next line, each rule out using the
    // field as it is, so a new text is given.
    EXPECT_EQ(readFieldNumber(u" -51.5072", 6, u'.').text, "-51.507200");
    EXPECT_EQ(readFieldNumber(u"-51.507200", 6, u',').text, "-51,507200");
}

} // namespace wq
