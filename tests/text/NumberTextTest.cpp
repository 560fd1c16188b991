/*
 * Runs tables of inputs through the number parsing and formatting functions and compares the
 * results exactly. Parsing is tested in two strengths: one function reads as much of the start as
 * forms a number, the other accepts or refuses the whole text for a given decimal symbol.
 * Formatting goes the other way, from a double to a fixed count of decimals. The tests share no
 * state, so a new case needs just a row in the right table.
 */
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wq {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct LeadingCase {
    const char* text;
    double expected;
};

struct ReadsAsNumberCase {
    const char* text;
    char16_t symbol;
    bool expected;
};

struct FormatCase {
    double value;
    int decimals;
    char16_t symbol;
    const char* expected;
};

struct PointCase {
    const char* text;
    char16_t symbol;
    const char* expected;
};

} // namespace

TEST(NumberText, LeadingNumberReadsThePrefixThatFormsANumber)
{
    // An exponent counts only if a digit follows it, so "1e" and "1ex5" both give 1. Too large a
    // value gives infinity with its sign and too small a one gives 0, while a zero mantissa stays
    // 0 under a huge exponent. The exponent in the last row does not even fit a 64-bit integer.
    const LeadingCase cases[] = {
        {"", 0},
        {"abc", 0},
        {" \t\r\n12.5xyz", 12.5},
        {"-3", -3},
        {"+4.25", 4.25},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1.", 1},
        {"1.5.3", 1.5},
        {"3,5", 3},
        {"1 2", 1},
        {"- 5", 0},
        {"-", 0},
        {".", 0},
        {"1e3", 1000},
        {"2E-2", 0.02},
        {"1e", 1},
        {"1E+", 1},
        {"1ex5", 1},
        {"0e99999", 0},
        {"1e400", kInfinity},
        {"-1e400", -kInfinity},
        {"1e-400", 0},
        {"1e99999999999999999999", kInfinity},
    };
    for (const LeadingCase& c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, ReadsAsNumberFollowsTheLocaleSymbol)
{
    // Blanks may surround the number but not split it, and grouping is refused: "1,000" fails when
    // the symbol is a point. "1e" fails too, although leadingNumber reads 1 from it.
    const ReadsAsNumberCase cases[] = {
        {"42", u'.', true},      {"-7", u'.', true},      {"+7", u'.', true},
        {"1.5", u'.', true},     {"1.", u'.', true},      {".5", u'.', true},
        {"1e5", u'.', true},     {"-1.5E-3", u'.', true}, {"  12  ", u'.', true},
        {"", u'.', false},       {"   ", u'.', false},    {"#42", u'.', false},
        {"1.2.3", u'.', false},  {"12a", u'.', false},    {"Cafe", u'.', false},
        {".", u'.', false},      {"-", u'.', false},      {"1e", u'.', false},
        {"1 000", u'.', false},  {"1,000", u'.', false},  {"1,5", u',', true},
        {"1.5", u',', false},    {",5", u',', true},
    };
    for (const ReadsAsNumberCase& c : cases) {
        EXPECT_EQ(readsAsNumber(QString::fromUtf8(c.text), QChar(c.symbol)), c.expected)
            << '"' << c.text << "\" with symbol " << char(c.symbol);
    }
}

TEST(NumberText, FormatNumberRoundsHalfAwayFromZeroOnFifteenDigits)
{
    // 1.005 is stored as slightly less than that, so rounding the exact double would give 1.00;
    // taken to fifteen digits first it is 1.00500000000000 and rounds up to 1.01. A negative value
    // that rounds to zero loses its sign, as -0.001 with two decimals gives 0.00.
    const FormatCase cases[] = {
        {45.6, 0, u'.', "46"},
        {0.5, 0, u'.', "1"},
        {2.5, 0, u'.', "3"},
        {-2.5, 0, u'.', "-3"},
        {1.005, 2, u'.', "1.01"},
        {0.1 + 0.2, 6, u'.', "0.300000"},
        {9.995, 2, u'.', "10.00"},
        {99.95, 1, u'.', "100.0"},
        {400, 1, u'.', "400.0"},
        {0, 6, u'.', "0.000000"},
        {0.123, 2, u'.', "0.12"},
        {0.0000005, 6, u'.', "0.000001"},
        {0.00000049, 6, u'.', "0.000000"},
        {-0.001, 2, u'.', "0.00"},
        {-0.0, 1, u'.', "0.0"},
        {-1e-300, 2, u'.', "0.00"},
        {1234567.891, 2, u'.', "1234567.89"},
        {-51.4778123, 6, u',', "-51,477812"},
        {1e20, 0, u'.', "100000000000000000000"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.decimals, QChar(c.symbol)).toStdString(), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(NumberText, FieldFormatsUseTheirDecimals)
{
    // Coordinates take six decimals, elevations two, proximities one and speeds none, so 29.5
    // becomes 30.
    EXPECT_EQ(formatCoordinate(51.5, u','), QStringLiteral("51,500000"));
    EXPECT_EQ(formatElevation(12, u'.'), QStringLiteral("12.00"));
    EXPECT_EQ(formatProximity(400, u','), QStringLiteral("400,0"));
    EXPECT_EQ(formatSpeed(29.5, u'.'), QStringLiteral("30"));
    // Infinity has no digits to round, so the decimals are ignored.
    EXPECT_EQ(formatNumber(kInfinity, 2, u'.'), QStringLiteral("inf"));
}

TEST(NumberText, ToPointDecimalReplacesTheLastDecimalSymbol)
{
    // A digit missing on either side of the symbol is filled in with 0: "7," becomes "7.0" and
    // ",25" becomes "0.25". Earlier symbols stay, as in "1,2.3". With a point as the symbol the
    // text is left as it is, even "7.".
    const PointCase cases[] = {
        {",", u',', "0"},
        {"7,", u',', "7.0"},
        {",25", u',', "0.25"},
        {"-0,5", u',', "-0.5"},
        {"12,5", u',', "12.5"},
        {"12", u',', "12"},
        {"", u',', ""},
        {"1,2,3", u',', "1,2.3"},
        {"1,5", u'.', "1,5"},
        {"7.", u'.', "7."},
        {".", u'.', "."},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(ToPointDecimal(QString::fromUtf8(c.text), QChar(c.symbol)).toStdString(),
                  c.expected)
            << '"' << c.text << "\" with symbol " << char(c.symbol);
    }
}

TEST(NumberText, LargerOfAndPluralSuffix)
{
    EXPECT_EQ(LargerOf(2.5, 1), 2.5f);
    EXPECT_EQ(LargerOf(-3, 7.25), 7.25f);
    // The result has float precision: a double 0.1 would not compare equal to 0.1f.
    EXPECT_EQ(LargerOf(0.1, 0.1), 0.1f);

    // Only 1 goes without a suffix here, so 0 and -1 count as plural; the flag picks the capital
    // letter.
    EXPECT_EQ(PluralSuffix(1, true), QString());
    EXPECT_EQ(PluralSuffix(0, false), QStringLiteral("s"));
    EXPECT_EQ(PluralSuffix(2, true), QStringLiteral("S"));
    EXPECT_EQ(PluralSuffix(-1, false), QStringLiteral("s"));
}

} // namespace wq
