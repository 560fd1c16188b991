#include "store/PackedTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wq {

namespace {

// A text with an allocation of its own, as a reader makes them.
QString own(const char* text)
{
    return QString::fromUtf8(text);
}

WaypointRecord readWaypoint(const QString& sharedSymbol)
{
    WaypointRecord r;
    r.Name = own("Fuel Station");
    r.Latitude = own("51.500000");
    r.Longitude = own("-0.120000");
    r.Description = own("Open 7-22");
    r.Symbol = sharedSymbol;
    r.StreetAddress1 = own("1 High Street");
    r.City = own("Canterbury");
    r.PostalCode = own("");
    r.Phone = own("01227 100000");
    r.Link = own("/srv/pictures/a.jpg");
    return r;
}

} // namespace

TEST(PackedTexts, OwnTextsMoveSideBySideAndEveryFieldKeepsItsValue)
{
    const QString symbol = own("Restaurant"); // shared with the symbol list, as readers take it
    TextBlocks blocks;
    WaypointRecord first = readWaypoint(symbol);
    WaypointRecord second = readWaypoint(symbol);
    const QChar* const firstName = first.Name.constData();

    packTexts(first, blocks);
    packTexts(second, blocks);

    const WaypointRecord expected = readWaypoint(symbol);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    EXPECT_NE(first.Name.constData(), firstName);
    EXPECT_EQ(first.Symbol.constData(), symbol.constData()) << "a shared text stays shared";
    EXPECT_EQ(first.Speed.toString().constData(), WaypointRecord().Speed.toString().constData())
        << "a literal stays where it is";
    // The own texts of both records lie one after the other, each after the NUL of the one before.
    std::vector<QString> packed;
    for (const WaypointRecord* r : {&first, &second}) {
        for (const QString& text : {r->Name, r->Latitude.toString(), r->Longitude.toString(),
                                    r->Description, r->StreetAddress1, r->City, r->Phone, r->Link})
            packed.push_back(text);
    }
    std::sort(packed.begin(), packed.end(),
              [](const QString& a, const QString& b) { return a.constData() < b.constData(); });
    for (std::size_t i = 1; i < packed.size(); ++i)
        EXPECT_EQ(packed[i].constData(), packed[i - 1].constData() + packed[i - 1].size() + 1)
            << packed[i].toStdString();
}

} // namespace wq
