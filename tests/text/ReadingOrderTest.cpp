/*
 * Sorts small lists of names and compares the order with the one a reader of the given language
 * expects. Common rules are run under two locales, and Swedish and German then show where the
 * alphabets differ.
 */
#include "text/ReadingOrder.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

// The function under test returns positions, not names, so they are turned back into names here.
QStringList sorted(const QStringList& names, const QLocale& locale)
{
    QStringList out;
    for (const qsizetype i : readingOrder(names, locale))
        out << names[i];
    return out;
}

TEST(ReadingOrder, CaseAndAccentsAreNoMoreThanATieBreakAndDigitsCountAsNumbers)
{
    // "Zürich" comes before "Zurich Airport" because ü first counts as u and the shorter name then
    // wins. "Émile" precedes "Emma" since i comes before m, and "Cam 9" precedes "Cam 10" by
    // value, not by its first digit.
    const struct {
        QStringList names;
        QStringList expected;
    } cases[] = {
        {{"Charlie", "alpha", "Bravo"}, {"alpha", "Bravo", "Charlie"}},
        {{"Zoo", "Émile", "Eve", "Emma", "éclair"}, {"éclair", "Émile", "Emma", "Eve", "Zoo"}},
        {{"Zürich", "Zurich Airport", "Zug"}, {"Zug", "Zürich", "Zurich Airport"}},
        {{"Cam 10", "Cam 9", "Cam 100", "Cam 1"}, {"Cam 1", "Cam 9", "Cam 10", "Cam 100"}},
        {{"#12", "#3", "Alpha"}, {"#3", "#12", "Alpha"}},
        {{}, {}},
    };
    // The C locale, as on a desktop without one, orders as a real locale does.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ": " + c.names.join(", ").toStdString());
            EXPECT_EQ(sorted(c.names, locale), c.expected);
        }
    }
}

TEST(ReadingOrder, FollowsTheLocalesOwnAlphabet)
{
    // Swedish puts Ö after Z; German files it with O.
    const QStringList names{"Örebro", "Oslo", "Zagreb"};
    EXPECT_EQ(sorted(names, QLocale(QLocale::Swedish)), (QStringList{"Oslo", "Zagreb", "Örebro"}));
    EXPECT_EQ(sorted(names, QLocale(QLocale::German)), (QStringList{"Örebro", "Oslo", "Zagreb"}));
}

} // namespace
} // namespace wq
