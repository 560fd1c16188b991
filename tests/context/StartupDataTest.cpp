/*
 * Pins the fixed data the program starts from: the symbol table and its lookup, the check on the
 * decimal symbol and a blank DocumentState. Each test calls the functions or default-constructs
 * the value directly, with no shared fixture, so the tests can run in any order.
 */
#include "context/DecimalSymbol.h"
#include "context/DocumentState.h"
#include "context/Symbols.h"

#include <gtest/gtest.h>

namespace wq {

TEST(Symbols, EightyFiveNamesInTableOrder)
{
    const QStringList names = symbolNames();
    // Fatal on failure, because names[18] and last() below may only be used on a list that is long
    // enough.
    ASSERT_EQ(names.size(), 85);
    EXPECT_EQ(names.first(), "Waypoint");
    EXPECT_EQ(names.last(), "Shipwreck");
    EXPECT_EQ(names[18], "Flag , Blue");
    EXPECT_TRUE(names.contains("Information"));
}

TEST(Symbols, LookupIgnoresCaseAndGivesTheListedSpelling)
{
    const KnownSymbols known;
    EXPECT_EQ(known.find("flag , blue"), "Flag , Blue");
    EXPECT_EQ(known.find("CITY (LARGE)"), "City (Large)");
    EXPECT_EQ(known.find("Foo"), std::nullopt);
    // Only case is ignored in a lookup. The blank before the comma is part of the listed name, so
    // leaving it out finds nothing.
    EXPECT_EQ(known.find("Flag, Blue"), std::nullopt);
}

TEST(DecimalSymbol, OnlyASingleCharacterIsAccepted)
{
    EXPECT_EQ(decimalSymbolProblem("."), std::nullopt);
    EXPECT_EQ(decimalSymbolProblem(","), std::nullopt);
    const auto problem = decimalSymbolProblem("،،");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->icon, MessageIcon::Critical);
    EXPECT_EQ(problem->caption, "Wayquill Editor");
    EXPECT_EQ(problem->text, "Sorry - Decimal Symbol \"،،\" is not supported \r\n"
                             "Only single characters, such as \".\" or \",\" are allowed.\r\n"
                             "Please check your \"Regional and Language Options\"");
    EXPECT_TRUE(decimalSymbolProblem(""));
    EXPECT_EQ(LocaleDecimalSymbol().size(), 1);
}

TEST(DocumentState, StartsEmpty)
{
    const DocumentState d;
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_FALSE(d.Loaded || d.Changed || d.ReadOnly || d.Merging || d.Busy || d.SymbolWarningShown);
    EXPECT_EQ(d.CurrentIndex + d.WaypointCount + d.SelectedCount + d.InputDevice, 0);
}

} // namespace wq
