#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace wq {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

bool isLeadingBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The index just after the run of digits that starts at `from`.
qsizetype skipDigits(QStringView text, qsizetype from)
{
    while (from < text.size() && isAsciiDigit(text[from]))
        ++from;
    return from;
}

// The index just after an exponent ("E", optional sign, digits) starting at `from`, or `from`
// itself when there is none there.
qsizetype skipExponent(QStringView text, qsizetype from)
{
    if (from >= text.size() || (text[from] != u'E' && text[from] != u'e'))
        return from;
    qsizetype digitsStart = from + 1;
    if (digitsStart < text.size() && isSign(text[digitsStart]))
        ++digitsStart;
    const qsizetype end = skipDigits(text, digitsStart);
    return end > digitsStart ? end : from;
}

// The pieces of a number as leadingNumber finds them, each a run of ASCII characters.
struct NumberParts {
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
    QStringView exponent; // sign and digits, without the "E"
};

NumberParts splitLeadingNumber(QStringView text)
{
    NumberParts parts;
    qsizetype i = 0;
    while (i < text.size() && isLeadingBlank(text[i]))
        ++i;
    if (i < text.size() && isSign(text[i])) {
        parts.negative = text[i] == u'-';
        ++i;
    }
    const qsizetype integerEnd = skipDigits(text, i);
    parts.integerDigits = text.sliced(i, integerEnd - i);
    i = integerEnd;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionEnd = skipDigits(text, i + 1);
        parts.fractionDigits = text.sliced(i + 1, fractionEnd - i - 1);
        i = fractionEnd;
    }
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty())
        return {};
    const qsizetype exponentEnd = skipExponent(text, i);
    if (exponentEnd > i)
        parts.exponent = text.sliced(i + 1, exponentEnd - i - 1);
    return parts;
}

// The index of the first character of `digits` that is not "0", or -1.
qsizetype firstNonZero(QStringView digits)
{
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits[i] != u'0')
            return i;
    }
    return -1;
}

// The value of an exponent text (optional sign, digits), saturated far beyond the double range.
long long saturatedExponent(QStringView exponent)
{
    constexpr long long kSaturation = 1'000'000'000;
    const bool negative = !exponent.isEmpty() && exponent.front() == u'-';
    long long value = 0;
    for (QChar c : exponent) {
        if (isAsciiDigit(c))
            value = std::min(value * 10 + (c.unicode() - u'0'), kSaturation);
    }
    return negative ? -value : value;
}

// The power of ten of the first significant digit. Only its sign is used, to tell an overflow
// from an underflow when the value is out of the double range.
long long decimalMagnitude(const NumberParts& parts)
{
    long long magnitude = 0;
    if (const qsizetype at = firstNonZero(parts.integerDigits); at >= 0)
        magnitude = parts.integerDigits.size() - at - 1;
    else if (const qsizetype atFraction = firstNonZero(parts.fractionDigits); atFraction >= 0)
        magnitude = -(atFraction + 1);
    return magnitude + saturatedExponent(parts.exponent);
}

std::string asciiNumber(const NumberParts& parts)
{
    std::string text = parts.integerDigits.isEmpty() ? std::string("0")
                                                      : parts.integerDigits.toLatin1().toStdString();
    if (!parts.fractionDigits.isEmpty())
        text += '.' + parts.fractionDigits.toLatin1().toStdString();
    if (!parts.exponent.isEmpty())
        text += 'e' + parts.exponent.toLatin1().toStdString();
    return text;
}

// The 15 significant digits and the decimal exponent of a finite value:
// value = d.dddddddddddddd x 10^exponent.
struct SignificantDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    SignificantDigits out;
    out.negative = text.front() == '-';
    const std::size_t e = text.find('e');
    for (std::size_t i = out.negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            out.digits += text[i];
    }
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    out.exponent);
    return out;
}

// Adds one to a decimal digit string ("" counts as 0).
std::string incremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return '1' + digits;
}

// The digit string of round(digits x 10^shift), half away from zero.
std::string scaledAndRounded(const std::string& digits, int shift)
{
    if (shift >= 0)
        return digits + std::string(std::size_t(shift), '0');
    const long long kept = static_cast<long long>(digits.size()) + shift;
    if (kept < 0)
        return "0";
    std::string result = digits.substr(0, std::size_t(kept));
    if (digits[std::size_t(kept)] >= '5')
        result = incremented(result);
    return result.empty() ? std::string("0") : result;
}

std::string withoutLeadingZeros(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

} // namespace

double leadingNumber(QStringView text)
{
    const NumberParts parts = splitLeadingNumber(text);
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty())
        return 0.0;
    const std::string ascii = asciiNumber(parts);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = decimalMagnitude(parts) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return parts.negative ? -value : value;
}

bool readsAsNumber(QStringView text, QChar decimalSymbol)
{
    const QStringView t = text.trimmed();
    qsizetype i = (!t.isEmpty() && isSign(t.front())) ? 1 : 0;
    int digitCount = 0;
    bool seenSymbol = false;
    for (; i < t.size(); ++i) {
        if (isAsciiDigit(t[i]))
            ++digitCount;
        else if (t[i] == decimalSymbol && !seenSymbol)
            seenSymbol = true;
        else
            break;
    }
    if (digitCount == 0)
        return false;
    return skipExponent(t, i) == t.size();
}

QString formatNumber(double value, int decimals, QChar decimalSymbol)
{
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(decimals, 0);
    const SignificantDigits significant = significantDigits(value);
    const int shift = significant.exponent - int(significant.digits.size()) + 1 + decimals;
    std::string digits = withoutLeadingZeros(scaledAndRounded(significant.digits, shift));
    const bool showMinus = significant.negative && digits != "0";
    if (digits.size() < std::size_t(decimals) + 1)
        digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
    const std::size_t integerLength = digits.size() - std::size_t(decimals);
    QString text = QString::fromLatin1(digits.data(), qsizetype(integerLength));
    if (decimals > 0)
        text += decimalSymbol + QString::fromLatin1(digits.data() + integerLength, decimals);
    return showMinus ? u'-' + text : text;
}

QString formatLeadingNumber(QStringView text, int decimals, QChar decimalSymbol)
{
    const NumberParts parts = splitLeadingNumber(text);
    const qsizetype firstInteger = firstNonZero(parts.integerDigits);
    const QStringView integer =
        firstInteger < 0 ? QStringView() : parts.integerDigits.sliced(firstInteger);
    const QStringView fraction = parts.fractionDigits;
    const qsizetype firstFraction = firstNonZero(fraction);
    const qsizetype significant =
        integer.size()
        + (!integer.isEmpty() ? fraction.size() : firstFraction < 0 ? 0 : fraction.size() - firstFraction);
    if (!parts.exponent.isEmpty() || significant > 15 || decimals < 0)
        return formatNumber(leadingNumber(text), decimals, decimalSymbol);

    // The kept digits, integer and decimals run together, rounded half away from zero.
    const qsizetype kept = decimals;
    std::string digits;
    digits.reserve(std::size_t(integer.size() + kept + 1));
    for (const QChar c : integer)
        digits += char(c.unicode());
    for (qsizetype i = 0; i < kept; ++i)
        digits += i < fraction.size() ? char(fraction[i].unicode()) : '0';
    if (fraction.size() > kept && fraction[kept] >= u'5')
        digits = incremented(digits);
    if (digits.size() < std::size_t(kept) + 1)
        digits.insert(0, std::size_t(kept) + 1 - digits.size(), '0');

    const bool showMinus = parts.negative && digits.find_first_not_of('0') != std::string::npos;
    const qsizetype integerLength = qsizetype(digits.size()) - kept;
    QString result;
    result.reserve(qsizetype(digits.size()) + 2);
    if (showMinus)
        result += u'-';
    result += QLatin1StringView(digits.data(), integerLength);
    if (decimals > 0) {
        result += decimalSymbol;
        result += QLatin1StringView(digits.data() + integerLength, kept);
    }
    return result;
}

QString ToPointDecimal(const QString& text, QChar decimalSymbol)
{
    if (decimalSymbol == u'.' || text.isEmpty())
        return text;
    const qsizetype at = text.lastIndexOf(decimalSymbol);
    if (at < 0)
        return text;
    if (at == text.size() - 1)
        return text.size() == 1 ? QStringLiteral("0") : text.left(at) + QStringLiteral(".0");
    if (at == 0)
        return QStringLiteral("0.") + text.mid(1);
    QString result = text;
    result[at] = u'.';
    return result;
}

float LargerOf(double a, double b)
{
    return static_cast<float>(a > b ? a : b);
}

QString PluralSuffix(int count, bool upperCase)
{
    if (count == 1)
        return QString();
    return upperCase ? QStringLiteral("S") : QStringLiteral("s");
}

} // namespace wq
