/*
 * Tests how a phone number is found in a free description and reduced to its digits. The search
 * tries the whole description first, then a custom prefix, then the built-in ones, and at last
 * digits after a blank. The two lower-level functions are also tested directly: one looks for a
 * prefix and needs enough digits behind it, the other collects digits and drops separators.
 */
#include "text/PhoneRecognition.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

// An empty phone means that no number is found. The description is expected to be cleared only
// where it was nothing but the number.
struct PhoneCase {
    QString description;
    int minPhoneLen;
    QString customPrefix;
    QString phone;
    bool descriptionCleared;
};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

TEST(PhoneRecognition, FindPhoneNumberFollowsTheRulesInOrder)
{
    // The minimum counts digits: "Tel: 123 456" has six, so it fails at 7 and passes at 6. In
    // "Phone: +44 1234 567890" the plus stops the digits right after the prefix, so the last
    // resort finds 1234567890 and the country code is lost; a description that is all number keeps
    // it.
    const PhoneCase cases[] = {
        // The whole description is a number: moved out of the description.
        {text(u"01234 567890"), 7, {}, text(u"01234567890"), true},
        {text(u"(01234) 567-890"), 7, {}, text(u"01234567890"), true},
        {text(u"+44 1234 567890"), 7, {}, text(u"+441234567890"), true},
        {text(u"12345"), 7, {}, {}, false},
        // Built-in prefixes.
        {text(u"Tel: 01234 567890"), 7, {}, text(u"01234567890"), false},
        {text(u"Telephone: 0123 4567"), 7, {}, text(u"01234567"), false},
        {text(u"(01234) 567890, open daily"), 7, {}, text(u"01234567890"), false},
        {text(u"Shop\n0123 456789"), 7, {}, text(u"0123456789"), false},
        {text(u"Open<br>01234567"), 7, {}, text(u"01234567"), false},
        {text(u"PHONE 555-1234 or TEL: 0123456789"), 7, {}, text(u"5551234"), false},
        {text(u"Tel: 123 456"), 7, {}, {}, false},
        {text(u"Tel: 123 456"), 6, {}, text(u"123456"), false},
        {text(u"Tel: 1"), 0, {}, text(u"1"), false},
        // The last resort: digits after a blank.
        {text(u"Ph. 0123456"), 7, {}, text(u"0123456"), false},
        {text(u"Phone: +44 1234 567890"), 7, {}, text(u"1234567890"), false},
        {text(u"Call 0123 456 789 now"), 7, {}, text(u"0123456789"), false},
        {text(u"0800 FLOWERS"), 7, {}, {}, false},
        {text(u"Open 9-5 daily"), 7, {}, {}, false},
        // The custom prefix comes before the built-in ones.
        {text(u"Ruf 0123 4567890"), 7, text(u"ruf"), text(u"01234567890"), false},
        {text(u"Ruf 0123 4567890 TEL: 0999999999"), 7, text(u"ruf"), text(u"01234567890"), false},
        {text(u"Ruf 0123 4567890 TEL: 0999999999"), 7, {}, text(u"0999999999"), false},
    };
    for (const PhoneCase& c : cases) {
        QString description = c.description;
        // Starting from a leftover value shows that the phone is overwritten even when no number
        // is found.
        QString phone = QStringLiteral("stale");
        FindPhoneNumber(description, phone, PhoneSearch{c.minPhoneLen, c.customPrefix});
        EXPECT_EQ(phone.toStdString(), c.phone.toStdString()) << c.description.toStdString();
        EXPECT_EQ(description, c.descriptionCleared ? QString() : c.description)
            << c.description.toStdString();
    }
}

TEST(PhoneRecognition, NumberAfterPrefixTriesLaterOccurrences)
{
    // Case is ignored, and an occurrence with too few digits does not end the search: 12 is too
    // short, so the second prefix supplies 1234567. In "TEL:TEL:1234567" the first prefix has no
    // digits at all behind it. An empty prefix finds nothing.
    EXPECT_EQ(NumberAfterPrefix(u"TEL: 12 tel: 1234567", u"TEL:", 7), QStringLiteral("1234567"));
    EXPECT_EQ(NumberAfterPrefix(u"TEL: 12 tel: 123", u"TEL:", 7), QString());
    EXPECT_EQ(NumberAfterPrefix(u"TEL:TEL:1234567", u"TEL:", 7), QStringLiteral("1234567"));
    EXPECT_EQ(NumberAfterPrefix(u"no prefix 1234567", u"TEL:", 7), QString());
    EXPECT_EQ(NumberAfterPrefix(u"1234567", u"", 7), QString());
}

TEST(PhoneRecognition, CollectPhoneDigitsDropsSeparators)
{
    struct Case {
        const char16_t* input;
        bool stopAtNonDigit;
        const char16_t* expected;
    };
    // Without the stop, letters and slashes survive and letters turn into capitals. With it, the
    // first such character ends the number, so "12/34" gives 12 and a leading plus gives nothing,
    // while brackets, blanks and commas are still skipped.
    const Case cases[] = {
        {u"+44 (0) 12-34.5*6#7:8", false, u"+44012345678"},
        {u"tel/fax 12", false, u"TEL/FAX12"},
        {u"12/34", true, u"12"},
        {u"+44 12", true, u""},
        {u"(01) 23, 45", true, u"0123"},
        {u"   ", false, u""},
        {u"", true, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectPhoneDigits(QString::fromUtf16(c.input), c.stopAtNonDigit),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.input).toStdString();
    }
}

} // namespace wq
