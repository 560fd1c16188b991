#include "text/NumberText.h"

#include "text/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Appends a run that splitLeadingNumber found, which is all ASCII.
void appendAscii(std::string& out, QStringView run)
{
    for (const QChar c : run)
        out += char(c.unicode());
}

// Short numbers stay within the string's own buffer: no allocation for the usual ones.
std::string asciiNumber(const NumberParts& parts)
{
    std::string text;
    text.reserve(std::size_t(parts.integerDigits.size() + parts.fractionDigits.size()
                             + parts.exponent.size() + 3));
    if (parts.integerDigits.isEmpty())
        text += '0';
    else
        appendAscii(text, parts.integerDigits);
    if (!parts.fractionDigits.isEmpty()) {
        text += '.';
        appendAscii(text, parts.fractionDigits);
    }
    if (!parts.exponent.isEmpty()) {
        text += 'e';
        appendAscii(text, parts.exponent);
    }
    return text;
}

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a number without an exponent whose digits, read as one integer, stay within the
// 53 bits of a double's mantissa and that has at most 22 decimals: the integer and the power of
// ten are then exact doubles, so one division rounds correctly, exactly as from_chars would.
std::optional<double> exactlyDividedValue(const NumberParts& parts)
{
    constexpr qsizetype kMaxDigits = 19; // never overflows 64 bits
    const qsizetype decimals = parts.fractionDigits.size();
    if (!parts.exponent.isEmpty() || decimals >= qsizetype(std::size(kPowersOfTen))
        || parts.integerDigits.size() + decimals > kMaxDigits)
        return std::nullopt;
    std::uint64_t mantissa = 0;
    for (const QChar c : parts.integerDigits)
        mantissa = mantissa * 10 + (c.unicode() - u'0');
    for (const QChar c : parts.fractionDigits)
        mantissa = mantissa * 10 + (c.unicode() - u'0');
    if (mantissa > (std::uint64_t(1) << 53))
        return std::nullopt;
    return double(mantissa) / kPowersOfTen[decimals];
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
    // "-d.dddddddddddddde-xxx": the sign, the digits around the point, the exponent.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    SignificantDigits out;
    out.negative = text.front() == '-';
    const std::size_t e = text.find('e');
    out.digits.reserve(e);
    for (std::size_t i = out.negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            out.digits += text[i];
    }
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    out.exponent);
    return out;
}

// Adds one to the decimal digits in [first, last) in place; false when it carries out of the
// first digit (they are then all zeros).
bool incrementInPlace(char* first, char* last)
{
    while (last != first) {
        --last;
        if (*last != '9') {
            ++*last;
            return true;
        }
        *last = '0';
    }
    return false;
}

// round(digits x 10^shift), half away from zero, as a digit string that may start with zeros.
std::string scaledAndRounded(std::string digits, int shift)
{
    if (shift >= 0)
        return digits.append(std::size_t(shift), '0');
    const long long kept = static_cast<long long>(digits.size()) + shift;
    if (kept < 0)
        return "0";
    const bool roundUp = digits[std::size_t(kept)] >= '5';
    digits.resize(std::size_t(kept));
    if (roundUp && !incrementInPlace(digits.data(), digits.data() + digits.size()))
        digits.insert(digits.begin(), '1');
    return digits;
}

// The fixed-point text of `digits` (which may start with zeros) read with `decimals` decimals:
// at least one integer digit, and a minus sign only when asked for and the value is not zero.
QString fixedPointText(bool negative, std::string_view digits, int decimals, QChar decimalSymbol)
{
    const std::size_t first = digits.find_first_not_of('0');
    digits.remove_prefix(first == std::string_view::npos ? digits.size() : first);
    const bool minus = negative && !digits.empty();
    const qsizetype digitCount = qsizetype(digits.size());
    const qsizetype integerLength = std::max<qsizetype>(digitCount - decimals, 1);
    // The digits are right-aligned in integerLength + decimals places; zeros fill the front.
    const qsizetype zeros = integerLength + decimals - digitCount;
    const auto digitAt = [&](qsizetype place) {
        return QLatin1Char(place < zeros ? '0' : digits[std::size_t(place - zeros)]);
    };
    QString text((minus ? 1 : 0) + integerLength + (decimals > 0 ? 1 + decimals : 0),
                 Qt::Uninitialized);
    QChar* out = text.data();
    if (minus)
        *out++ = u'-';
    for (qsizetype place = 0; place < integerLength; ++place)
        *out++ = digitAt(place);
    if (decimals > 0) {
        *out++ = decimalSymbol;
        for (qsizetype place = integerLength; place < integerLength + decimals; ++place)
            *out++ = digitAt(place);
    }
    return text;
}

// The digits from `p` on, run together onto the end of `mantissa`; gives where they end. Too
// many digits wrap the mantissa around: the caller counts them and refuses those. Readers take
// every coordinate through here, so it works on the units directly.
const char16_t* takeDigits(const char16_t* p, const char16_t* end, std::uint64_t& mantissa)
{
    for (; p != end; ++p) {
        const unsigned digit = unsigned(*p) - u'0';
        if (digit > 9)
            break;
        mantissa = mantissa * 10 + digit;
    }
    return p;
}

#ifdef __SSE2__
// The seven digits of the eight units before `end` as one number when the units are a digit,
// "." and six digits, else nothing. Readers take every coordinate through here, and those are
// the last eight units of a coordinate with six decimals: they are checked and summed at once.
std::optional<std::uint32_t> digitDotSixDigits(const char16_t* end)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 8));
    const __m128i values = _mm_sub_epi16(units, _mm_set1_epi16(u'0'));
    // Units far from the digits wrap around to negative values.
    const __m128i notDigit = _mm_or_si128(_mm_cmplt_epi16(values, _mm_setzero_si128()),
                                          _mm_cmpgt_epi16(values, _mm_set1_epi16(9)));
    const __m128i dotLane = _mm_setr_epi16(0, -1, 0, 0, 0, 0, 0, 0);
    const __m128i isDot = _mm_cmpeq_epi16(values, _mm_set1_epi16(u'.' - u'0'));
    const __m128i wrong =
        _mm_or_si128(_mm_andnot_si128(dotLane, notDigit), _mm_andnot_si128(isDot, dotLane));
    if (_mm_movemask_epi8(wrong) != 0)
        return std::nullopt;
    // Neighbouring digits as two-digit numbers; the "." weighs nothing.
    const __m128i pairs = _mm_madd_epi16(values, _mm_setr_epi16(1, 0, 10, 1, 10, 1, 10, 1));
    alignas(16) std::int32_t pair[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(pair), pairs);
    return std::uint32_t(pair[0] * 1000000 + pair[1] * 10000 + pair[2] * 100 + pair[3]);
}

enum class FixedFormat { Yes, No, Undecided };

// valueInFixedFormat for six decimals and an integer part of one to three digits, which every
// coordinate has; undecided for a text of another length.
FixedFormat shortValueWithSixDecimals(const char16_t* integer, const char16_t* end, bool negative,
                                      double& value)
{
    const qsizetype integerDigits = (end - integer) - 7;
    if (integerDigits < 1 || integerDigits > 3)
        return FixedFormat::Undecided;
    const std::optional<std::uint32_t> lastSeven = digitDotSixDigits(end);
    if (!lastSeven)
        return FixedFormat::No;
    std::uint64_t leading = 0;
    if (takeDigits(integer, end - 8, leading) != end - 8 || (integerDigits > 1 && *integer == u'0'))
        return FixedFormat::No;
    const std::uint64_t mantissa = leading * 10000000 + *lastSeven;
    if (negative && mantissa == 0)
        return FixedFormat::No;
    const double magnitude = double(mantissa) / 1e6;
    value = negative ? -magnitude : magnitude;
    return FixedFormat::Yes;
}
#endif

// The value of `text` when formatLeadingNumber gives it back as it is: an optional minus, an
// integer part without needless zeros, then "." and exactly `decimals` digits, at most 15
// significant digits and not a minus zero. Its digits then make an integer below 2^53, so one
// division by an exact power of ten gives the correctly rounded value, set in `value`. (Given
// back in a std::optional, the value went through memory beside its flag, and reading the two
// back stalled every coordinate read.)
bool valueInFixedFormat(QStringView text, int decimals, double& value)
{
    constexpr qsizetype kMaxSignificant = 15;
    if (decimals < 0 || decimals >= qsizetype(std::size(kPowersOfTen)))
        return false;
    const char16_t* const end = text.utf16() + text.size();
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const char16_t* const integer = text.utf16() + (negative ? 1 : 0);
#ifdef __SSE2__
    if (decimals == 6) {
        if (const FixedFormat fixed = shortValueWithSixDecimals(integer, end, negative, value);
            fixed != FixedFormat::Undecided)
            return fixed == FixedFormat::Yes;
    }
#endif
    std::uint64_t mantissa = 0;
    const char16_t* const integerEnd = takeDigits(integer, end, mantissa);
    const qsizetype integerDigits = integerEnd - integer;
    if (integerDigits == 0 || (integerDigits > 1 && *integer == u'0'))
        return false;
    const char16_t* fraction = integerEnd;
    if (decimals > 0) {
        if (end - integerEnd != decimals + 1 || *integerEnd != u'.')
            return false;
        fraction = integerEnd + 1;
        if (takeDigits(fraction, end, mantissa) != end)
            return false;
    } else if (integerEnd != end) {
        return false;
    }
    // Counted from the first digit that is not a zero; only an integer part "0" is one.
    qsizetype significant = integerDigits + (end - fraction);
    if (*integer == u'0') {
        const qsizetype at = firstNonZero(QStringView(fraction, end));
        significant = at < 0 ? 0 : (end - fraction) - at;
    }
    if (significant > kMaxSignificant || (negative && mantissa == 0))
        return false;
    const double magnitude = double(mantissa) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Whether formatLeadingNumber may give `text` back as it is.
bool keepsFixedFormat(QStringView text, int decimals, QChar decimalSymbol)
{
    double value = 0.0;
    return (decimals == 0 || decimalSymbol == u'.') && valueInFixedFormat(text, decimals, value);
}

} // namespace

double leadingNumber(QStringView text)
{
    const NumberParts parts = splitLeadingNumber(text);
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty())
        return 0.0;
    double value = 0.0;
    if (const std::optional<double> exact = exactlyDividedValue(parts)) {
        value = *exact;
    } else {
        const std::string ascii = asciiNumber(parts);
        const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (result.ec == std::errc::result_out_of_range)
            value = decimalMagnitude(parts) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return parts.negative ? -value : value;
}

bool readsAsNumber(QStringView text, QChar decimalSymbol)
{
    const QStringView t = trimmedView(text);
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
    SignificantDigits significant = significantDigits(value);
    const int shift = significant.exponent - int(significant.digits.size()) + 1 + decimals;
    const std::string digits = scaledAndRounded(std::move(significant.digits), shift);
    return fixedPointText(significant.negative, digits, decimals, decimalSymbol);
}

namespace {

QString formatDigitsAsWritten(QStringView text, int decimals, QChar decimalSymbol)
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

    // The kept digits, integer and decimals run together behind a place for a carry, rounded
    // half away from zero. They fit a small buffer unless far more decimals are asked for than
    // any field has; those take the long way, which gives the same text.
    constexpr qsizetype kBufferSize = 64;
    const qsizetype kept = decimals;
    if (1 + integer.size() + kept > kBufferSize)
        return formatNumber(leadingNumber(text), decimals, decimalSymbol);
    char digits[kBufferSize];
    char* end = digits;
    *end++ = '0';
    for (const QChar c : integer)
        *end++ = char(c.unicode());
    for (qsizetype i = 0; i < kept; ++i)
        *end++ = i < fraction.size() ? char(fraction[i].unicode()) : '0';
    if (fraction.size() > kept && fraction[kept] >= u'5')
        incrementInPlace(digits, end);
    return fixedPointText(parts.negative, std::string_view(digits, std::size_t(end - digits)),
                          decimals, decimalSymbol);
}

} // namespace

QString formatLeadingNumber(QStringView text, int decimals, QChar decimalSymbol)
{
    if (keepsFixedFormat(text, decimals, decimalSymbol))
        return text.toString();
    return formatDigitsAsWritten(text, decimals, decimalSymbol);
}

QString formatLeadingNumber(const QString& text, int decimals, QChar decimalSymbol)
{
    if (keepsFixedFormat(text, decimals, decimalSymbol))
        return text;
    return formatDigitsAsWritten(text, decimals, decimalSymbol);
}

FieldNumber readFieldNumber(QStringView field, int decimals, QChar decimalSymbol)
{
    if (decimals == 0 || decimalSymbol == u'.') {
        if (double value = 0.0; valueInFixedFormat(field, decimals, value))
            return FieldNumber{true, value, QString()};
    }
    return FieldNumber{readsAsNumber(field, u'.'), leadingNumber(field),
                       formatDigitsAsWritten(field, decimals, decimalSymbol)};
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
