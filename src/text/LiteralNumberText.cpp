/*
 * Accepts only the plain form of a number from 0 to 999, then wraps that number's row of a
 * compile-time table in a QString without copying it.
 */
#include "text/LiteralNumberText.h"

#include <array>

namespace wq {

namespace {

constexpr int kNumbers = 1000;
constexpr int kMaxDigits = 3;

// Each number's digits, padded to a fixed width, so that the number finds its own.
using DigitTable = std::array<std::array<char16_t, kMaxDigits>, kNumbers>;

constexpr DigitTable makeDigitTable()
{
    DigitTable table{};
    for (int n = 0; n < kNumbers; ++n) {
        const int length = n < 10 ? 1 : n < 100 ? 2 : 3;
        // Fills from the last digit back: 407 gives 7, then 0, then 4.
        for (int i = length - 1, rest = n; i >= 0; --i, rest /= 10)
            table[n][i] = char16_t(u'0' + rest % 10);
    }
    return table;
}

constexpr DigitTable kDigits = makeDigitTable();

} // namespace

QString literalNumberText(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > kMaxDigits || (digits.size() > 1 && digits[0] == u'0'))
        return QString();
    int n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return QString();
        n = n * 10 + (c.unicode() - u'0');
    }
    // The input's length matches the row's digits only because leading zeros were refused: "07"
    // would take in a padding unit after the 7.
    return QString::fromRawData(reinterpret_cast<const QChar*>(kDigits[n].data()), digits.size());
}

} // namespace wq
