#include "text/PhoneRecognition.h"

#include <array>
#include <vector>

namespace wq {

namespace {

bool isPhoneSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u' ':
    case u':':
    case u'.':
    case u'(':
    case u')':
    case u'*':
    case u'#':
        return true;
    default:
        return false;
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool qualifies(qsizetype length, int minPhoneLen)
{
    return length > 0 && length >= minPhoneLen;
}

// An optional leading "+" followed by one or more digits.
bool readsAsPhoneNumber(QStringView text)
{
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// For each position, how many digits CollectPhoneDigits(text from there, true) would give.
// Computing them all in one pass keeps the searches linear on long texts.
std::vector<qsizetype> digitRunLengths(QStringView text)
{
    std::vector<qsizetype> lengths(std::size_t(text.size()) + 1, 0);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const qsizetype following = lengths[std::size_t(i) + 1];
        if (isAsciiDigit(text[i]))
            lengths[std::size_t(i)] = following + 1;
        else if (isPhoneSeparator(text[i]))
            lengths[std::size_t(i)] = following;
    }
    return lengths;
}

// The prefixes that usually precede a number in free text, in the order they are tried.
const std::array<QString, 8>& builtInPrefixes()
{
    static const std::array<QString, 8> prefixes = {
        QStringLiteral("PHONE "), QStringLiteral("PHONE:"), QStringLiteral(" PH."),
        QStringLiteral("TEL:"),   QStringLiteral(" TEL."),  QStringLiteral("("),
        QStringLiteral("\n"),     QStringLiteral("<BR>"),
    };
    return prefixes;
}

// The last resort: the digits after a blank, trying the blanks from the last to the first.
QString NumberAfterBlank(QStringView text, int minPhoneLen)
{
    qsizetype digits = 0; // what CollectPhoneDigits would give from just after position i
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u' ' && qualifies(digits, minPhoneLen))
            return CollectPhoneDigits(text.sliced(i + 1), true);
        if (isAsciiDigit(c))
            ++digits;
        else if (!isPhoneSeparator(c))
            digits = 0;
    }
    return QString();
}

} // namespace

QString CollectPhoneDigits(QStringView text, bool stopAtNonDigit)
{
    // A text of blanks gives "" without a special case: a blank is a separator.
    QString result;
    for (QChar c : text) {
        const QChar upper = c.toUpper();
        if (isPhoneSeparator(upper))
            continue;
        if (stopAtNonDigit && !isAsciiDigit(upper))
            break;
        result += upper;
    }
    return result;
}

QString NumberAfterPrefix(QStringView text, QStringView prefix, int minPhoneLen)
{
    if (prefix.isEmpty())
        return QString();
    const std::vector<qsizetype> runs = digitRunLengths(text);
    for (qsizetype at = text.indexOf(prefix, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(prefix, at + prefix.size(), Qt::CaseInsensitive)) {
        const qsizetype after = at + prefix.size();
        if (qualifies(runs[std::size_t(after)], minPhoneLen))
            return CollectPhoneDigits(text.sliced(after), true);
    }
    return QString();
}

void FindPhoneNumber(QString& description, QString& phone, const PhoneSearch& search)
{
    phone.clear();
    const QString whole = CollectPhoneDigits(description, false);
    if (qualifies(whole.size(), search.minPhoneLen) && readsAsPhoneNumber(whole)) {
        phone = whole;
        description.clear();
        return;
    }
    if (!search.customPrefix.isEmpty()) {
        phone = NumberAfterPrefix(description, search.customPrefix, search.minPhoneLen);
        if (!phone.isEmpty())
            return;
    }
    for (const QString& prefix : builtInPrefixes()) {
        phone = NumberAfterPrefix(description, prefix, search.minPhoneLen);
        if (!phone.isEmpty())
            return;
    }
    phone = NumberAfterBlank(description, search.minPhoneLen);
}

} // namespace wq
