#pragma once

#include <QString>
#include <QStringView>

namespace wq {

// How FindPhoneNumber searches: the minimum length of a number (0 or less accepts any number
// that is not empty) and the prefix the user typed for this run ("" for none).
struct PhoneSearch {
    int minPhoneLen = 7;
    QString customPrefix;
};

// The characters of `text` in upper case without the separators - blank : . ( ) * #; with
// stopAtNonDigit the walk ends at the first character that is neither a separator nor a digit.
// A text of blanks only gives "".
QString CollectPhoneDigits(QStringView text, bool stopAtNonDigit);

// The digits of the first number of at least minPhoneLen digits that follows an occurrence of
// `prefix` (letter case ignored), or "".
QString NumberAfterPrefix(QStringView text, QStringView prefix, int minPhoneLen);

// Looks for a telephone number in a waypoint's description and puts its digits into `phone`
// ("" when there is none). A description that is nothing but a number is moved into `phone` and
// emptied; otherwise it is left as it is.
void FindPhoneNumber(QString& description, QString& phone, const PhoneSearch& search);

} // namespace wq
