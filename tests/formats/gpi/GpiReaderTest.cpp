/*
 * Checks reading .gpi files from two sides. In the round trips a second application writes its
 * waypoints with the program's own exporter, and the fixture's application reads the file and
 * compares the fields. The other tests put files together byte by byte from records, to reach
 * layouts such as nested areas, several languages and unknown records. The path goes to the reader
 * through the document, and the store is not cleared on the way, so a test that reads more than
 * once has to clear it itself.
 */
#include "GpiTestFiles.h"
#include "formats/csv/CsvReader.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiParser.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/kml/KmlReader.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace wq {
namespace {

namespace g = test::gpi;

// Holds the reading side. Tests that also write use a separate TestApp for that, so a field can
// reach this store only through the file.
class GpiReaderTest : public test::ReaderTest {
protected:
    bool read(const QString& path)
    {
        app.document.FileName = path;
        return OpenGPI(app);
    }

    // The file name is the same each time, so a second call in one test reads the new bytes from
    // the same path.
    bool readBytes(const QByteArray& bytes) { return read(write("poi.gpi", bytes)); }
};

// A waypoint with every field a .gpi file holds.
WaypointRecord everyField()
{
    // The values are picked to survive unchanged: distance and speed are whole numbers, and the
    // second street line is left empty because both lines come back as one.
    WaypointRecord w;
    w.Name = "Cathedral Caf\u00e9";
    w.Latitude = "51.279830";
    w.Longitude = "-1.082650";
    w.Description = "Tea room\r\nOpen 9-17, closed on Mondays";
    w.StreetAddress1 = "12 Burgate";
    w.City = "Canterbury";
    w.State = "Kent";
    w.Country = "UK";
    w.PostalCode = "CT1 2HL";
    w.Phone = "01227 555010";
    w.Phone2 = "07700 900123";
    w.Fax = "01227 555011";
    w.Email = "tea@example.org";
    w.Link = "https://example.org/tea";
    w.Proximity = "250.0";
    w.Speed = "50";
    return w;
}

// Writes the store's selected waypoints with the program's writer, as the export does.
QString exportFrom(AppContext& app, const QString& path, GpiExportChoices choices = {})
{
    // Fills in a category for callers that do not care about it; one that was set is kept.
    if (choices.category.isEmpty())
        choices.category = "Test";
    // The path is returned even when the export failed. The failure is recorded here, and the
    // caller's check on reading then stops the test.
    const std::optional<GpiOutput> output = buildGpiOutput(app, choices, path);
    EXPECT_TRUE(output && putGpiFile(app, path, *output));
    return path;
}

TEST_F(GpiReaderTest, EveryFieldComesBackFromTheWriter)
{
    // Both applications are set to metric, so the distance and speed texts can be compared without
    // conversion.
    test::TestApp<HeadlessDocumentView> source;
    source.app.settings.MetricMode = true;
    source.app.store.append(everyField());
    // The number sign must still be there after the round trip, although GPSBabel shows such names
    // without it.
    WaypointRecord numbered = test::waypoint("#42", "-33.856780", "151.215290");
    numbered.Description = "Opera";
    numbered.Link = "/home/me/opera.jpg"; // not a web address: left out
    source.app.store.append(numbered);
    const QString path = exportFrom(source.app, dir.filePath("round.gpi"));

    app.settings.MetricMode = true;
    ASSERT_TRUE(read(path));
    EXPECT_EQ(app.document.WaypointCount, 2);
    EXPECT_EQ(app.document.CurrentIndex, 1);
    // The colour does not come from the source waypoint; the reader is expected to give blue to a
    // waypoint it loads normally.
    WaypointRecord expected = everyField();
    expected.NodeColour = kColourBlue;
    EXPECT_EQ(test::fieldTexts(at(1)), test::fieldTexts(expected));
    EXPECT_EQ(at(1).NodeColour, kColourBlue);
    // The expected waypoint is built anew without the link, as the local path must not come back.
    EXPECT_EQ(test::fieldTexts(at(2)), test::fieldTexts([] {
                  WaypointRecord w = test::waypoint("#42", "-33.856780", "151.215290");
                  w.Description = "Opera";
                  return w;
              }()));
}

// Every sample written as a .gpi file and read back: every field the format holds comes back
// as the waypoint had it (both street lines as one, only a web link, alerts rounded as stored).
TEST_F(GpiReaderTest, EverySampleComesBackFromTheWriter)
{
    const QDir samples(QStringLiteral(WAYQUILL_TEST_DATA "/../samples"));
    const auto number = [](const QVariant& field) { return leadingNumber(variantText(field)); };
    for (const QString& name : samples.entryList({"*.gpx", "*.csv", "*.kml"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        // Each sample gets a new source application. The reading side is shared by all rounds and
        // is therefore reset by hand further down.
        test::TestApp<HeadlessDocumentView> source;
        source.app.settings.MetricMode = true;
        source.app.document.FileName = samples.filePath(name);
        ASSERT_TRUE(name.endsWith(".csv")   ? OpenCSV(source.app)
                    : name.endsWith(".kml") ? OpenKML(source.app)
                                            : OpenGPX(source.app));
        // Only selected waypoints are expected in the file, so the others must not be counted or
        // compared.
        QList<WaypointRecord> written;
        source.app.store.forEach([&written](const WaypointRecord& w) {
            if (w.Selected)
                written << w;
        });
        GpiExportChoices choices;
        choices.speedUnit = SpeedUnit::KilometresPerHour;
        const QString path = exportFrom(source.app, dir.filePath("sample.gpi"), choices);

        app.store.clear();
        app.document = DocumentState{};
        app.settings.MetricMode = true;
        ASSERT_TRUE(read(path));
        // Fatal, because the loop pairs waypoints by position. The list counts from 0 and at()
        // from 1, so written[0] belongs to at(1).
        ASSERT_EQ(app.store.count(), written.size());
        for (int i = 0; i < written.size(); ++i) {
            const WaypointRecord& w = written[i];
            const WaypointRecord r = at(i + 1);
            SCOPED_TRACE(w.Name.toStdString());
            EXPECT_EQ(r.Name, w.Name);
            EXPECT_NEAR(number(r.Latitude), number(w.Latitude), 1e-5);
            EXPECT_NEAR(number(r.Longitude), number(w.Longitude), 1e-5);
            // A description that merely repeats the name is expected to come back empty: a
            // waypoint named Pier with the description " Pier " has none after the round trip.
            const QString description = w.Description.trimmed();
            EXPECT_EQ(r.Description, description == w.Name ? QString() : description);
            // Empty lines are filtered out before joining, so a single street line gets no comma.
            const QString street = QStringList{w.StreetAddress1, w.StreetAddress2}.filter(QRegularExpression(".")).join(", ");
            EXPECT_EQ(QStringList({r.StreetAddress1, r.StreetAddress2, r.City, r.State, r.Country, r.PostalCode}),
                      QStringList({street, "", w.City, w.State, w.Country, w.PostalCode}));
            EXPECT_EQ(QStringList({r.Phone, r.Phone2, r.Fax, r.Email, r.Link}),
                      QStringList({w.Phone, w.Phone2, w.Fax, w.Email, isWebAddress(w.Link) ? w.Link : ""}));
            // Distances are kept as whole numbers, so 120.4 is expected back as 120.
            EXPECT_EQ(number(r.Proximity), std::round(number(w.Proximity)));
            // Half a unit is allowed, because speeds are shown rounded to whole numbers.
            EXPECT_NEAR(number(r.Speed), number(w.Speed), 0.5);
        }
    }
}

TEST_F(GpiReaderTest, SpeedsAreShownInTheEditorsUnitAndBothStreetLinesComeBackAsOne)
{
    test::TestApp<HeadlessDocumentView> source;
    source.app.settings.MetricMode = true;
    WaypointRecord w = everyField();
    w.StreetAddress2 = "Old Town";
    source.app.store.append(w);
    GpiExportChoices choices;
    // The 50 of the waypoint is written as km/h whatever the reading side is set to.
    choices.speedUnit = SpeedUnit::KilometresPerHour;
    const QString path = exportFrom(source.app, dir.filePath("speed.gpi"), choices);

    // Only the reading side changes to miles: 50 km/h is 31.07 mph, shown as 31.
    app.settings.MetricMode = false;
    ASSERT_TRUE(read(path));
    EXPECT_EQ(variantText(at(1).Speed), "31") << "50 km/h in mph";
    EXPECT_EQ(at(1).StreetAddress1, "12 Burgate, Old Town");
    EXPECT_EQ(at(1).StreetAddress2, "");
}

TEST_F(GpiReaderTest, TextsComeBackInTheCodePageTheyNeed)
{
    // Each text has letters that call for the page beside it. The last mixes Chinese characters
    // and kana, which fit none of the single-byte pages above, so UTF-8 (65001) is expected.
    const std::vector<std::pair<QString, int>> cases = {
        {"Caf\u00e9 \u20ac", 1252},
        {"\u0141\u00f3d\u017a \u0105", 1250},
        {"\u041c\u043e\u0441\u043a\u0432\u0430", 1251},
        {"\u0391\u03b8\u03ae\u03bd\u03b1", 1253},
        {"\u0130zmir \u015fe", 1254},
        {"R\u012bga \u0146", 1257},
        {"\u6771\u4eac \u30bf\u30ef\u30fc", 65001},
    };
    for (const auto& [text, codePage] : cases) {
        test::TestApp<HeadlessDocumentView> source;
        WaypointRecord w = test::waypoint(text, "10.000000", "20.000000");
        w.Description = text + " description";
        w.City = text;
        source.app.store.append(w);
        const QString path = exportFrom(source.app, dir.filePath("cp.gpi"));
        // The parser is asked directly, as the reader's texts are Unicode whatever the page and
        // would not show which one was used.
        const GpiParseResult parsed = parseGpi(test::contentOf(path));
        EXPECT_EQ(parsed.codePage, codePage) << text.toStdString();

        // The reading store is shared by all cases, and at(1) has to be the waypoint of this one.
        app.store.clear();
        ASSERT_TRUE(read(path)) << text.toStdString();
        EXPECT_EQ(at(1).Name, text);
        EXPECT_EQ(at(1).Description, text + " description");
        EXPECT_EQ(at(1).City, text);
    }
}

TEST_F(GpiReaderTest, TheLargestDocumentComesBackWithSmallAreas)
{
    test::TestApp<HeadlessDocumentView> source;
    // Latitudes run from -60.00 to 59.99 and then start over; longitudes run from -170.00 to
    // 157.66 without repeating, so all places differ and stay in range.
    for (int i = 0; i < 32767; ++i) {
        WaypointRecord w = test::waypoint(QStringLiteral("Point %1").arg(i),
                                          QString::number(-60.0 + (i % 12000) * 0.01, 'f', 6),
                                          QString::number(-170.0 + (i % 34000) * 0.01, 'f', 6));
        source.app.store.append(w);
    }
    const QString path = exportFrom(source.app, dir.filePath("large.gpi"));

    // The group's main part holds the areas one after the other, each with its points.
    g::Cursor file(test::contentOf(path));
    // The cursor only moves forwards, so both file headers have to be consumed in full to reach
    // the group: 21 bytes for the first, 12 for the second.
    file.header(0, 0, 8 + 4 + 1 + 1 + 2 + 5);
    file.raw(8 + 4 + 1 + 1 + 2 + 5);
    file.header(1, 0, 12);
    file.raw(12);
    // The group's own header is read piece by piece: type, flags, total size and then the size of
    // the main part, the one number needed here. The group's name comes first in that part and is
    // skipped before the areas.
    file.u16();
    file.u16();
    file.u32();
    const quint32 groupMain = file.u32();
    const qsizetype mainEnd = file.at() + groupMain;
    file.english();
    int points = 0;
    int areas = 0;
    while (file.at() < mainEnd) {
        // Type 8 is an area. Its size counts from after the field with the main part's length, so
        // the end is worked out only once that field has been read.
        EXPECT_EQ(file.u16(), 8) << "an area";
        EXPECT_EQ(file.u16(), 8);
        const quint32 size = file.u32();
        EXPECT_EQ(file.u32(), 23u);
        const qsizetype areaEnd = file.at() + size;
        file.raw(23);
        int inArea = 0;
        while (file.at() < areaEnd) {
            EXPECT_EQ(file.u16(), 2) << "a waypoint";
            file.u16();
            // Skips a whole waypoint: its size does not include the four bytes of the field for
            // the main part's length, hence the 4.
            file.raw(int(file.u32()) + 4);
            ++inArea;
        }
        EXPECT_GE(inArea, 1);
        // No area may be empty or hold more than 128 points.
        EXPECT_LE(inArea, 128);
        points += inArea;
        ++areas;
    }
    EXPECT_EQ(points, 32767);
    EXPECT_GE(areas, 32767 / 128);

    ASSERT_TRUE(read(path));
    EXPECT_EQ(app.document.WaypointCount, 32767);
    // Names count from 0 and positions from 1. For i = 32766 the remainder by 12000 is 8766, so
    // the latitude is -60 + 87.66 = 27.66.
    EXPECT_EQ(at(32767).Name, "Point 32766");
    EXPECT_EQ(variantText(at(32767).Latitude), "27.660000");
}

TEST_F(GpiReaderTest, VersionOneFilesWithLanguagesNestedAreasAndUnknownRecordsAreRead)
{
    // Header1 with a product record, Header2 with a copyright record, as Garmin's own files have.
    const QByteArray h1 = g::record(0, "GRMREC01" + g::u32(0x1C389C00) + g::u8(1) + g::u8(0) + g::plain("spb"),
                                    g::record(15, QByteArray(5, '\x01')));
    const QByteArray copyright = g::record(17, g::u32(0) + g::u16(0) + g::u16(0) + g::english("src") + g::english("(c)"));
    const QByteArray h2 = g::record(1, QByteArray("POI\0\0\0", 6) + "01" + g::u16(1251) + g::u8(0x11) + g::u8(0), copyright);
    // English stands second here and is still the text expected, so the choice goes by language
    // and not by position.
    const QByteArray russianAndEnglish = g::localised({{"RU", "\xcc\xe5\xf2\xf0\xee"}, {"EN", "Metro"}});
    // Without English the first text is expected, so this point is named Bahnhof.
    const QByteArray onlyGerman = g::localised({{"DE", "Bahnhof"}, {"FR", "Gare"}});
    // Version 01 keeps the address strings in the main part; the description has flags 0x05.
    const QByteArray address = g::record(11, g::u16(0x31) + g::english("\xcc\xee\xf1\xea\xe2\xe0") + g::english("Nevsky") + g::plain("28"));
    // Unlike the address, this record has its text after the main part, so both layouts are read
    // in one file.
    const QByteArray contact = g::record(12, g::u16(0x01), g::plain("+7 812 000"));
    const QByteArray description = g::record(14, g::u8(0x05) + g::english("Line 1"));
    const QByteArray unknown = g::record(99, QByteArray(7, 'x')) + g::record(13, g::u8(0) + g::u32(2) + "\xff\xd8");
    const QByteArray first = g::record(2, g::waypointMain(100, 200, russianAndEnglish, 0x12),
                                       g::record(6, g::u16(1)) + address + contact + unknown + description);
    const QByteArray second = g::record(2, g::waypointMain(-100, -200, onlyGerman), {});
    const QByteArray inner = g::record(8, g::areaMain(100, 200, 100, 200), first);
    // The inner area comes before the second point, so the points are expected in the order in
    // which they stand in the bytes, Metro first, however deep they lie.
    const QByteArray outer = g::record(8, g::areaMain(100, 200, -100, -200, 2), inner + second);
    const QByteArray category = g::record(7, g::u16(1) + g::english("Metro"), g::record(4, g::u16(1)));
    const QByteArray group = g::record(9, g::english("Group") + outer, category + g::record(5, QByteArray(44, '\0')));
    // Reading must stop at the end record, so the bytes after it do no harm.
    ASSERT_TRUE(readBytes(h1 + h2 + group + g::end() + "trailing bytes"));

    ASSERT_EQ(names(), (QStringList{"Metro", "Bahnhof"}));
    EXPECT_EQ(at(1).City, "\u041c\u043e\u0441\u043a\u0432\u0430");
    EXPECT_EQ(at(1).StreetAddress1, "Nevsky");
    EXPECT_EQ(at(1).StreetAddress2, "28") << "the house number";
    EXPECT_EQ(at(1).Phone, "+7 812 000");
    EXPECT_EQ(at(1).Description, "Line 1");
    // Coordinates are stored in units of 360 / 2^32 degrees: -100 gives -0.0000084, shown as
    // -0.000008, and -200 gives -0.0000168, shown as -0.000017.
    EXPECT_EQ(variantText(at(2).Latitude), "-0.000008");
    EXPECT_EQ(variantText(at(2).Longitude), "-0.000017");
}

TEST_F(GpiReaderTest, MultiByteCodePagesAreRead)
{
    // Two bytes for each character, so these four bytes have to come back as two characters.
    const QByteArray tokyo = "\x93\x8c\x8b\x9e"; // in Windows-932
    ASSERT_TRUE(readBytes(g::fileWith(g::record(2, g::waypointMain(1, 1, g::english(tokyo)), {}), 932)));
    EXPECT_EQ(at(1).Name, "\u6771\u4eac");
}

TEST_F(GpiReaderTest, NamesFollowTheRulesOfTheOtherReaders)
{
    // One point for each rule: a name of digits gets a number sign, @ with a number is cut off as
    // a speed, @ with other text stays, and a name that differs from an earlier one just in case
    // gets a number added. The stored 1389, taken as hundredths of a metre per second, is 50.004
    // km/h, the same speed as in the name.
    const QByteArray points = g::record(2, g::waypointMain(1, 1, g::english("123")), {})
                              + g::record(2, g::waypointMain(2, 2, g::english("Camera@50")),
                                          g::record(3, g::u16(300) + g::u16(1389) + QByteArray(8, '\0')))
                              + g::record(2, g::waypointMain(3, 3, g::english("Shop@Work")), {})
                              + g::record(2, g::waypointMain(4, 4, g::english("shop@work")), {});
    app.settings.AutoRename = true;
    app.settings.MetricMode = true;
    ASSERT_TRUE(readBytes(g::fileWith(points)));
    EXPECT_EQ(names(), (QStringList{"#123", "Camera", "Shop@Work", "shop@work1"}));
    EXPECT_EQ(variantText(at(2).Speed), "50");
    EXPECT_EQ(variantText(at(2).Proximity), "300.0");
    // A renamed waypoint is marked: it is grey and not selected, so an export of the selected ones
    // would leave it out.
    EXPECT_EQ(at(4).NodeColour, kColourGrey);
    EXPECT_FALSE(at(4).Selected);
}

TEST_F(GpiReaderTest, AMergeAddsRedWaypointsAfterTheDocumentsOwn)
{
    // The document needs its own waypoints before the merge, one of them with the name that is
    // about to arrive.
    test::openDocument(app, {"Home", "Camera"});
    app.document.Merging = true;
    app.settings.AutoRename = true;
    const QByteArray points = g::record(2, g::waypointMain(1, 1, g::english("Camera")), {});
    ASSERT_TRUE(readBytes(g::fileWith(points)));
    EXPECT_EQ(names(), (QStringList{"Home", "Camera", "Camera1"}));
    // The one point merged here is also renamed, and it gets the grey of a renamed waypoint.
    EXPECT_EQ(at(3).NodeColour, kColourGrey);
    EXPECT_EQ(app.document.WaypointCount, 3);
}

} // namespace
} // namespace wq
