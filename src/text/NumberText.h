#pragma once

#include <QString>
#include <QStringView>

namespace wq {

// The leading number of a text, "." as decimal separator whatever the locale: leading blanks,
// tabs, CR and LF are skipped, then an optional sign, digits, an optional fraction and an
// optional exponent; the number ends at the first character that cannot continue it. No number
// gives 0; a value too large for a double gives plus or minus infinity.
double leadingNumber(QStringView text);

// Whether a trimmed text is a number in the locale's form: optional sign, digits with at most one
// decimal symbol (at least one digit), optional exponent. Group separators are not accepted.
bool readsAsNumber(QStringView text, QChar decimalSymbol);

// Fixed-point text: at least one integer digit, exactly `decimals` decimals, no grouping, and
// never a minus sign on a value that rounds to zero. Rounds half away from zero on the value's
// 15-significant-digit decimal form. Infinity and NaN give "inf", "-inf" and "nan".
QString formatNumber(double value, int decimals, QChar decimalSymbol);

// formatNumber(leadingNumber(text), decimals, decimalSymbol), worked out on the digits as written
// when there are at most 15 significant ones and no exponent (the double would give those same
// digits back), which spares the binary round trip for the numbers files usually hold.
QString formatLeadingNumber(QStringView text, int decimals, QChar decimalSymbol);
// The same; a text that is already in the fixed format comes back shared, without a copy.
QString formatLeadingNumber(const QString& text, int decimals, QChar decimalSymbol);

// A number field as the readers take it, in one pass for a field already in the fixed format:
// whether it reads as a number with "." as separator (readsAsNumber), the value of its leading
// number (leadingNumber) and its text in the fixed format (formatLeadingNumber). The text is null
// when the field is already in the fixed format: the field itself is then that text, which the
// reader copies where it keeps it.
struct FieldNumber {
    bool isNumber = false;
    double value = 0.0;
    QString text;
};
FieldNumber readFieldNumber(QStringView field, int decimals, QChar decimalSymbol);

// The fixed formats of the waypoint fields.
inline QString formatCoordinate(double value, QChar decimalSymbol) { return formatNumber(value, 6, decimalSymbol); }
inline QString formatElevation(double value, QChar decimalSymbol) { return formatNumber(value, 2, decimalSymbol); }
inline QString formatProximity(double value, QChar decimalSymbol) { return formatNumber(value, 1, decimalSymbol); }
inline QString formatSpeed(double value, QChar decimalSymbol) { return formatNumber(value, 0, decimalSymbol); }

// A number text in the locale's form with "." as its decimal separator, for writing to files.
QString ToPointDecimal(const QString& text, QChar decimalSymbol);

// The larger of two values (b when they are equal or unordered), as a float.
float LargerOf(double a, double b);

// "" for a count of exactly 1, otherwise "S" or "s".
QString PluralSuffix(int count, bool upperCase);

} // namespace wq
