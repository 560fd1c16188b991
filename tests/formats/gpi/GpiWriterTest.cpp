/*
 * Checks the .gpi export from selected waypoints to finished bytes, and the parts it rests on: the
 * choice and encoding of code pages and the division of points into areas. The fixture puts
 * WaypointRecords into the application's store, selectedPois turns them into GpiPois under the
 * export choices, and writeGpi makes the bytes, which a Cursor then reads in file order. The code
 * page and area tests need no application and call their functions directly.
 */
#include "GpiTestFiles.h"
#include "formats/gpi/GpiAreas.h"
#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiContent.h"
#include "formats/gpi/GpiWriter.h"
#include "support/AppFixture.h"
#include "support/TemporaryFiles.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace wq {
namespace {

namespace g = test::gpi;

const QString kGolden = QStringLiteral(WAYQUILL_TEST_DATA "/formats/gpi/golden/small.gpi");
// The count is 473472000 seconds, or 5480 days, which puts its zero at 1989-12-31 00:00:00 UTC.
constexpr quint32 kFixedTime = 0x1C389C00; // 2005-01-01 00:00:00 UTC

// Pixels are palette indices, row by row from the top, so magenta lies on one diagonal and
// 0x112233 on the other. A width of 2 makes the writer pad its rows to 4 bytes.
GpiBitmap twoByTwoIcon()
{
    GpiBitmap icon;
    icon.width = 2;
    icon.height = 2;
    icon.palette = {GpiBitmap::kMagenta, 0x112233};
    icon.pixels = {0, 1, 1, 0};
    return icon;
}

class GpiWriterTest : public test::AppTest<HeadlessDocumentView> {
protected:
    GpiExportChoices choices;

    GpiWriterTest()
    {
        choices.category = "Kent";
        choices.speedUnit = SpeedUnit::KilometresPerHour;
        choices.icon = twoByTwoIcon();
    }

    void add(const WaypointRecord& w) { app.store.append(w); }

    // Fills enough fields to bring out the alert, comment, address, contact and description
    // records. The accented letter shows the code page at work, and the second description line is
    // what separates comment from description.
    static WaypointRecord cafe()
    {
        WaypointRecord w;
        w.Name = "Cathedral Caf\u00e9";
        w.Latitude = "51.279830";
        w.Longitude = "1.082650";
        w.Description = "Tea room\r\nOpen 9-17";
        w.StreetAddress1 = "12 Burgate";
        w.StreetAddress2 = "Old Town";
        w.City = "Canterbury";
        w.State = "Kent";
        w.Country = "UK";
        w.PostalCode = "CT1 2HL";
        w.Phone = "01227 555010";
        w.Email = "tea@example.org";
        w.Link = "https://example.org/tea";
        w.Proximity = "250.0";
        w.Speed = "50";
        return w;
    }

    // Fills the content by hand with a fixed time and a given code page, so the same waypoints
    // give the same bytes on each run and can be compared with a stored file. Just the points come
    // from selectedPois.
    QByteArray written(quint16 codePage = 1252)
    {
        GpiFileContent content;
        content.creationTime = kFixedTime;
        content.headerName = "Kent cafes";
        content.codePage = codePage;
        content.group = choices.category;
        content.categories = {GpiCategory{choices.category, 0}};
        content.icons = {choices.icon};
        content.pois = selectedPois(app, choices).pois;
        return writeGpi(content);
    }
};

// Every record of a small file, field by field.
TEST_F(GpiWriterTest, GoldenFileHoldsEveryRecordAsLaidOut)
{
    add(cafe());
    WaypointRecord numbered;
    numbered.Name = "#42";
    numbered.Latitude = "51.126310";
    numbered.Longitude = "1.313570";
    add(numbered);
    // Differs from the second point in name and selection alone, so if it were exported, the sizes
    // of the area and the group would no longer match.
    WaypointRecord unselected = numbered;
    unselected.Name = "Skipped";
    unselected.Selected = false;
    add(unselected);

    const QByteArray bytes = written();
    g::Cursor c(bytes);
    // 26 bytes: 8 for the signature and version, 4 for the time, 1 each for the two bytes after
    // it, and 2 + 10 for the name.
    c.header(0, 0, 26); // Header1
    EXPECT_EQ(c.raw(8), "GRMREC00");
    EXPECT_EQ(c.u32(), kFixedTime);
    EXPECT_EQ(c.u8(), 0);
    EXPECT_EQ(c.u8(), 0) << "not obfuscated";
    EXPECT_EQ(c.plain(), "Kent cafes");

    c.header(1, 0, 12); // Header2
    EXPECT_EQ(c.raw(6), QByteArray("POI\0\0\0", 6));
    EXPECT_EQ(c.raw(2), "00");
    EXPECT_EQ(c.u16(), 1252);
    EXPECT_EQ(c.u16(), 0);

    // The main part is the name (12) and the area record (12 + 358), together 382. The extra part
    // is the category (12 + 24) and the bitmap (8 + 52), together 96, which makes 478.
    c.header(9, 8, 478, 382); // POI group: its name and areas, then category and bitmap
    EXPECT_EQ(c.english(), "Kent");

    c.header(8, 8, 358, 23); // the one area
    // The bounds are the extremes over both points: the cafe gives the maximum latitude and
    // minimum longitude, the second point the other two. A coordinate is degrees / 180 * 2^31, so
    // 51.279830 becomes 611792202.
    EXPECT_EQ(c.i32(), 611792202) << "max latitude";
    EXPECT_EQ(c.i32(), 15671501) << "max longitude";
    EXPECT_EQ(c.i32(), 609960637) << "min latitude";
    EXPECT_EQ(c.i32(), 12916518) << "min longitude";
    EXPECT_EQ(c.u32(), 0u);
    EXPECT_EQ(c.u16(), 1);
    EXPECT_EQ(c.u8(), 1) << "a point inside has an alert";

    // The main part is 4 + 4 + 2 + 1 bytes and a 22-byte name, together 33. The six records nested
    // behind it take 10 + 20 + 24 + 91 + 66 + 36 = 247, which makes 280.
    c.header(2, 8, 280, 33); // the cafe
    EXPECT_EQ(c.i32(), 611792202);
    EXPECT_EQ(c.i32(), 12916518);
    EXPECT_EQ(c.u16(), 1);
    EXPECT_EQ(c.u8(), 1) << "has an alert";
    EXPECT_EQ(c.english(), "Cathedral Caf\xe9");
    c.header(6, 0, 2); // category reference
    EXPECT_EQ(c.u16(), 0);
    c.header(3, 0, 12); // alert
    EXPECT_EQ(c.u16(), 250) << "metres";
    // 50 / 3.6 is 13.888... metres per second, rounded to 1389 hundredths.
    EXPECT_EQ(c.u16(), 1389) << "50 km/h in hundredths of a metre per second";
    EXPECT_EQ(c.raw(4), QByteArray::fromHex("00011000"));
    EXPECT_EQ(c.u8(), 1) << "enabled";
    EXPECT_EQ(c.u8(), 1);
    EXPECT_EQ(c.u8(), 5) << "speed alert tone";
    EXPECT_EQ(c.u8(), 0x10);
    c.header(10, 0, 16); // comment: the first line of the description
    EXPECT_EQ(c.english(), "Tea room");
    // The main part is the two-byte field mask alone; the strings it announces are the extra part.
    // 0x1F has five bits set and five strings follow, with the two street lines joined into one.
    c.header(11, 8, 79, 2); // address
    EXPECT_EQ(c.u16(), 0x1F);
    EXPECT_EQ(c.english(), "Canterbury");
    EXPECT_EQ(c.english(), "UK");
    EXPECT_EQ(c.english(), "Kent");
    EXPECT_EQ(c.plain(), "CT1 2HL");
    EXPECT_EQ(c.english(), "12 Burgate, Old Town");
    // This mask stands in a record without a main size, so it counts as part of the 58 bytes.
    // Three bits are set for the three strings; the second phone and the fax are empty in cafe()
    // and take no bytes.
    c.header(12, 0, 58); // contact
    EXPECT_EQ(c.u16(), 0x19);
    EXPECT_EQ(c.plain(), "01227 555010");
    EXPECT_EQ(c.plain(), "tea@example.org");
    EXPECT_EQ(c.plain(), "https://example.org/tea");
    c.header(14, 0, 28); // description: the whole text
    EXPECT_EQ(c.u8(), 1);
    EXPECT_EQ(c.english(), "Tea room\r\nOpen 9-17");

    // The # marks a name that is a number and does not reach the device. Without an alert, address
    // or texts, the category reference (10 bytes) is all that follows the 21-byte main part.
    c.header(2, 8, 31, 21); // "#42" as the user sees it
    EXPECT_EQ(c.i32(), 609960637);
    EXPECT_EQ(c.i32(), 15671501);
    EXPECT_EQ(c.u16(), 1);
    EXPECT_EQ(c.u8(), 0);
    EXPECT_EQ(c.english(), "42");
    c.header(6, 0, 2);
    EXPECT_EQ(c.u16(), 0);

    c.header(7, 8, 24, 14); // the category, with its icon
    EXPECT_EQ(c.u16(), 0);
    EXPECT_EQ(c.english(), "Kent");
    c.header(4, 0, 2);
    EXPECT_EQ(c.u16(), 0);

    // 52 bytes: 36 of fixed fields, then two rows of 4 and two palette entries of 4.
    c.header(5, 0, 52); // the icon
    EXPECT_EQ(c.u16(), 0) << "id";
    EXPECT_EQ(c.u16(), 2) << "height";
    EXPECT_EQ(c.u16(), 2) << "width";
    EXPECT_EQ(c.u16(), 4) << "bytes per row";
    EXPECT_EQ(c.u16(), 8) << "bits per pixel";
    EXPECT_EQ(c.u16(), 0);
    EXPECT_EQ(c.u32(), 8u) << "pixel bytes";
    EXPECT_EQ(c.u32(), 0x2Cu);
    EXPECT_EQ(c.u32(), 2u) << "palette entries";
    EXPECT_EQ(c.raw(4), QByteArray::fromHex("ff00ff00")) << "transparent magenta";
    EXPECT_EQ(c.u32(), 1u);
    EXPECT_EQ(c.u32(), 8u + 0x2C);
    EXPECT_EQ(c.raw(8), QByteArray::fromHex("0001000001000000")) << "rows top first, padded";
    EXPECT_EQ(c.raw(8), QByteArray::fromHex("ff00ff0011223300")) << "palette as R, G, B, 0";

    c.header(0xFFFF, 0, 0);
    EXPECT_TRUE(c.atEnd());
    // The checks above tell which field went wrong; this one ties the output to the stored file
    // byte for byte. A deliberate change of the format needs both updated.
    EXPECT_EQ(bytes, test::contentOf(kGolden));
}

TEST_F(GpiWriterTest, AlertsAreClampedToSixteenBitsAndLeftOutWhenNotWanted)
{
    WaypointRecord far = cafe();
    // Both values pass 65535 once converted: 70000 metres, and 3000 km/h, which is about 83333
    // hundredths of a metre per second.
    far.Proximity = "70000.0";
    far.Speed = "3000";
    add(far);
    GpiPoi poi = selectedPois(app, choices).pois.front();
    EXPECT_EQ(poi.proximity, 65535);
    EXPECT_EQ(poi.speed, 65535);

    choices.speedUnit = SpeedUnit::MilesPerHour;
    // The checks look at the first point, so the store has to be emptied before the next waypoint
    // is added.
    app.store.clear();
    add(cafe());
    // 50 mph is 22.352 metres per second, or 2235 hundredths.
    EXPECT_EQ(selectedPois(app, choices).pois.front().speed, 2235) << "50 mph";

    choices.writeAlerts = false;
    poi = selectedPois(app, choices).pois.front();
    EXPECT_FALSE(poi.hasAlert());
}

TEST_F(GpiWriterTest, OnlyAWebAddressBecomesTheWebContactAndOneLineIsOnlyAComment)
{
    WaypointRecord w = cafe();
    w.Description = "  One line only  ";
    for (const auto& [link, web] : std::vector<std::pair<QString, QString>>{
             {"https://example.org/a", "https://example.org/a"},
             {"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
             {"www.example.org", "www.example.org"},
             {"ftp://files.example.org/menu.pdf", "ftp://files.example.org/menu.pdf"},
             {"file:///home/me/photo.jpg", ""},
             {"/home/me/photo.jpg", ""},
             {"C:\\Photos\\a.jpg", ""}}) {
        app.store.clear();
        w.Link = link;
        add(w);
        const GpiPoi poi = selectedPois(app, choices).pois.front();
        EXPECT_EQ(poi.web, web) << link.toStdString();
        EXPECT_EQ(poi.comment, "One line only");
        EXPECT_EQ(poi.description, "");
    }
}

TEST(GpiCodePageChoice, TheFirstCodePageHoldingEveryTextIsTaken)
{
    const std::vector<std::pair<QString, quint16>> cases = {
        {"Plain ASCII", 1252},   {"Caf\u00e9 cr\u00e8me \u20ac", 1252},
        {"\u0141\u00f3d\u017a", 1250}, {"\u041c\u043e\u0441\u043a\u0432\u0430", 1251},
        {"\u0391\u03b8\u03ae\u03bd\u03b1", 1253}, {"\u0130zmir \u011fe", 1254},
        {"R\u012bga \u0161", 1257}, {"\u6771\u4eac", 65001},
        {"Caf\u00e9 \U0001F600", 65001}, {"\u041c\u043e\u0441\u043a\u0432\u0430 \u0391", 65001},
    };
    for (const auto& [text, expected] : cases) {
        TextCharacters characters;
        characters.add(text);
        EXPECT_EQ(characters.automaticCodePage(), expected) << text.toStdString();
    }
}

TEST(GpiCodePage, EncodesWhatItHoldsAndMarksTheRest)
{
    const GpiCodePage cyrillic = *GpiCodePage::forNumber(1251);
    EXPECT_EQ(cyrillic.encode(u"\u041c\u0438\u0440 \u00e9"), QByteArray("\xcc\xe8\xf0 ?"));
    EXPECT_EQ(cyrillic.decode("\xcc\xe8\xf0"), "\u041c\u0438\u0440");
    EXPECT_TRUE(cyrillic.holds(u"\u041c\u0438\u0440"));
    EXPECT_FALSE(cyrillic.holds(u"\u00e9"));
    // The emoji is two UTF-16 units but one character, so it has to become one question mark and
    // not two.
    EXPECT_EQ(GpiCodePage::forNumber(1252)->encode(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(GpiCodePage::forNumber(65001)->encode(u"\u6771"), "\xe6\x9d\xb1");
    // An unknown number gives an empty optional, so callers must test the result before using it.
    EXPECT_FALSE(GpiCodePage::forNumber(1234));
}

std::vector<GpiPoi> poisAt(const std::vector<std::pair<qint32, qint32>>& places)
{
    std::vector<GpiPoi> pois;
    for (const auto& [lat, lon] : places) {
        GpiPoi poi;
        poi.latitude = lat;
        poi.longitude = lon;
        pois.push_back(poi);
    }
    return pois;
}

// Every point in exactly one area, none over the limit, store order kept inside each.
void expectSoundAreas(const std::vector<std::vector<int>>& areas, std::size_t pointCount, int limit)
{
    std::vector<int> seen(pointCount, 0);
    for (const std::vector<int>& area : areas) {
        EXPECT_FALSE(area.empty());
        EXPECT_LE(int(area.size()), limit);
        // The sort check alone would let a repeated index through; the counts in seen catch that,
        // and a point left out as well.
        EXPECT_TRUE(std::is_sorted(area.begin(), area.end()));
        for (int i : area)
            ++seen[std::size_t(i)];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

TEST(GpiAreas, PointsAreCutIntoAreasOfAtMostTheLimit)
{
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(23);
    std::uniform_int_distribution<qint32> anywhere(-0x3FFFFFFF, 0x3FFFFFFF);
    std::vector<std::pair<qint32, qint32>> places;
    for (int i = 0; i < 5000; ++i)
        places.emplace_back(anywhere(random), anywhere(random));
    // A tight cluster and a far outlier, which a cut at the middle of the box would not separate.
    for (int i = 0; i < 400; ++i)
        places.emplace_back(1000 + i % 7, 2000 + i % 11);
    // The outlier sits at the far corner of the box while the 400 cluster points share 7 x 11 = 77
    // places, so the split meets duplicates and very uneven distances together.
    places.emplace_back(0x3FFFFFFF, 0x3FFFFFFF);
    const std::vector<GpiPoi> pois = poisAt(places);
    const auto areas = splitIntoAreas(pois);
    expectSoundAreas(areas, pois.size(), 128);

    const auto few = splitIntoAreas(poisAt({{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(few, (std::vector<std::vector<int>>{{0, 1, 2}}));
    EXPECT_TRUE(splitIntoAreas({}).empty());
}

TEST(GpiAreas, PointsAtOnePlaceAreCutIntoRuns)
{
    const std::vector<GpiPoi> same = poisAt(std::vector<std::pair<qint32, qint32>>(300, {5, 5}));
    const auto areas = splitIntoAreas(same);
    // No cut by position can part equal points, so they are cut by count: 300 = 128 + 128 + 44.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].size(), 128u);
    EXPECT_EQ(areas[2].size(), 44u);
    expectSoundAreas(areas, same.size(), 128);

    // Two places close together: the exact mean parts them where rounding it would not.
    std::vector<std::pair<qint32, qint32>> two(150, {0, 0});
    // The mean latitude of 150 zeros and 150 ones is 0.5, which leaves 150 points on each side.
    two.insert(two.end(), 150, {1, 0});
    expectSoundAreas(splitIntoAreas(poisAt(two)), two.size(), 128);
}

} // namespace
} // namespace wq
