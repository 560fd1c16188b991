/*
 * Feeds KML text and fixture files to the reader and checks the waypoints, messages, document
 * state and view calls that result. The helpers put the path into the document state and call
 * OpenKML, which takes it from there; open first writes the given bytes to a file, and merge does
 * the same with the merging flag raised. Three outcomes are told apart: a placemark lacking a name
 * or point is reported and skipped, a bad coordinate ends the open with no document left, and a
 * file that cannot be parsed leaves the old document as it was.
 */
#include "formats/kml/KmlReader.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(WAYQUILL_TEST_DATA "/formats/kml/fixtures/") + QLatin1String(name);
}

// A KML document around the given placemark elements.
QByteArray kml(const QByteArray& placemarks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
           + placemarks + "\n</Document></kml>\n";
}

QByteArray pointPlacemark(const QByteArray& name, const QByteArray& coordinates,
                          const QByteArray& more = {})
{
    return "<Placemark><name>" + name + "</name>" + more + "<Point><coordinates>" + coordinates
           + "</coordinates></Point></Placemark>\n";
}

// The zero defaults are what the reader shows for a placemark from which it took no coordinates.
QString placelessText(const QString& name, const QString& latitude = "0.000000",
                      const QString& longitude = "0.000000")
{
    return "Found a <wpt> without required info (name, lat or lon)\r\n\r\nName=\"" + name
           + "\"\r\nLatitude=\"" + latitude + "\"\r\nLongitude=\"" + longitude
           + "\"\r\n\r\nThis is assumed to be a \"Placeless Placemark...\"";
}

class KmlReaderTest : public test::ReaderTest {
protected:
    bool openPath(const QString& path)
    {
        // OpenKML finds its path in the document state, so these fields change even when the open
        // fails; a test that compares the state afterwards has to put them back.
        app.document.FileName = path;
        app.document.ReadOnly = true;
        return OpenKML(app);
    }

    bool open(const QByteArray& bytes) { return openPath(write("places.kml", bytes)); }

    bool merge(const QByteArray& bytes)
    {
        app.document.Merging = true;
        const bool read = open(bytes);
        // Lowered again after the read, so that a later open in the same test replaces the
        // document instead of adding to it.
        app.document.Merging = false;
        return read;
    }

    static Message message(MessageIcon icon, const QString& text)
    {
        return Message{kProductCaption, icon, MessageButtons::Ok, text};
    }
};

} // namespace

TEST_F(KmlReaderTest, ReadsAPointPlacemark)
{
    ASSERT_TRUE(openPath(fixture("london.kml")));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(app.store.count(), 1);
    WaypointRecord expected;
    expected.Name = QStringLiteral("London");
    expected.Longitude = QStringLiteral("-0.127600");
    expected.Latitude = QStringLiteral("51.507200");
    expected.Elevation = QStringLiteral("0.00");
    expected.NodeColour = kColourBlue;
    expected.StreetAddress1 = QStringLiteral("Trafalgar Square");
    expected.Description = QStringLiteral("<b>Big</b> city");
    EXPECT_EQ(at(1), expected);

    const DocumentState& doc = app.document;
    EXPECT_TRUE(doc.Loaded);
    EXPECT_FALSE(doc.Changed);
    EXPECT_EQ(doc.WaypointCount, 1);
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(view.progress, QStringList({"Total Waypoints: 1"}));
    // The fallback values are chosen against the expectation: a control the reader never touched
    // counts as disabled here and as enabled in the next line, so both checks need a real call.
    EXPECT_TRUE(view.enabled.value(Control::Merge));
    EXPECT_FALSE(view.enabled.value(Control::Tree, true));
}

TEST_F(KmlReaderTest, CoordinatesAreReadWithOrWithoutAltitude)
{
    struct Case {
        QByteArray coordinates;
        QString longitude;
        QString latitude;
        QString elevation;
    };
    // Longitude comes first in the file. White space around the parts is ignored, a missing
    // altitude gives zero, coordinates are kept with six decimals and elevations with two, so
    // 123.456 becomes 123.46. Zero is a proper coordinate, and both poles are allowed.
    const std::vector<Case> cases = {
        {"-0.1276,51.5072,0", "-0.127600", "51.507200", "0.00"},
        {"\n   -0.1276,51.5072\n", "-0.127600", "51.507200", "0.00"},
        {"\t10.5 ,\r\n -20.25 , 123.456\n", "10.500000", "-20.250000", "123.46"},
        {"0,51.4779", "0.000000", "51.477900", "0.00"},   // on the prime meridian
        {"-78.5,0,2850", "-78.500000", "0.000000", "2850.00"}, // on the equator
        {"10,90", "10.000000", "90.000000", "0.00"},
        {"179.999999,-90", "179.999999", "-90.000000", "0.00"},
    };
    app.decimalSymbol = u'.';
    for (const Case& c : cases) {
        ui.messages.clear();
        ASSERT_TRUE(open(kml(pointPlacemark("P", c.coordinates)))) << c.coordinates.constData();
        EXPECT_TRUE(ui.messages.empty()) << c.coordinates.constData();
        ASSERT_EQ(app.store.count(), 1) << c.coordinates.constData();
        EXPECT_EQ(at(1).Longitude, c.longitude) << c.coordinates.constData();
        EXPECT_EQ(at(1).Latitude, c.latitude) << c.coordinates.constData();
        EXPECT_EQ(at(1).Elevation, c.elevation) << c.coordinates.constData();
    }
    // Only the stored form follows the decimal symbol; in the file a point still marks decimals
    // and a comma separates parts, so 1.5,2.25,3 gives the longitude 1,500000.
    app.decimalSymbol = u',';
    ASSERT_TRUE(open(kml(pointPlacemark("P", "1.5,2.25,3"))));
    EXPECT_EQ(at(1).Longitude, "1,500000");
    EXPECT_EQ(at(1).Elevation, "3,00");
    // What the file lacks is in the locale's form too, as the editor would leave it.
    ASSERT_TRUE(open(kml(pointPlacemark("P", "1.5,2.25"))));
    EXPECT_EQ(at(1).Elevation, "0,00");
    EXPECT_EQ(at(1).Proximity, "0,0");
}

TEST_F(KmlReaderTest, CoordinatesOutOfRangeEndTheOpen)
{
    struct Case {
        QByteArray coordinates;
        QString text;
    };
    // Longitude must lie strictly between -180 and 180, while a latitude of exactly 90 passes.
    // Rounding counts, so -179.9999996 is refused like -180, and 1e400 is beyond what a double
    // holds. The message quotes the part as the file has it, without surrounding blanks.
    const std::vector<Case> cases = {
        {"-180,0", "Encountered <Wpt Lon=\"-180\"/>"},
        {"180,10", "Encountered <Wpt Lon=\"180\"/>"},
        {"-179.9999996,10", "Encountered <Wpt Lon=\"-179.9999996\"/>"}, // held as -180.000000
        {" 1e400 ,10", "Encountered <Wpt Lon=\"1e400\"/>"},
        {"10,90.5", "Encountered <Wpt Lat=\"90.5\"/>"},
        {"10,-91,5", "Encountered <Wpt Lat=\"-91\"/>"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        view.treeNames = QStringList({"stale"});
        // The first placemark is good and stands before the bad one, so this shows that waypoints
        // already taken are thrown away too; the stale tree names have to go as well.
        EXPECT_FALSE(open(kml(pointPlacemark("Before", "1,1") + pointPlacemark("P", c.coordinates))));
        EXPECT_EQ(ui.messages, std::vector<Message>({message(MessageIcon::Critical, c.text)}))
            << c.coordinates.constData();
        expectNoDocument();
        EXPECT_TRUE(view.treeNames.isEmpty());
    }
}

TEST_F(KmlReaderTest, CoordinatesWithoutLatitudeAreReportedNotPassedOn)
{
    // With one number there is no second part to read as latitude; the reader has to report this
    // as error 9 and discard the document.
    EXPECT_FALSE(open(kml(pointPlacemark("P", "51.5"))));
    EXPECT_EQ(ui.messages,
              std::vector<Message>({message(
                  MessageIcon::Critical,
                  "Unhandled/unexpected error in OpenKML:\r\n\r\nError=9\r\n"
                  "Subscript out of range: the coordinates \"51.5\" have fewer than two parts")}));
    expectNoDocument();
}

TEST_F(KmlReaderTest, PlacemarkWithoutPointIsPlacelessAndLeavesNothingBehind)
{
    ASSERT_TRUE(openPath(fixture("lines-then-point.kml")));
    EXPECT_EQ(ui.messages,
              std::vector<Message>({message(MessageIcon::Information, placelessText("Towpath"))}));
    // The placeless placemark comes first, so values collected for it have to be reset before the
    // next one; otherwise they would show up in the empty fields of Lock 7.
    ASSERT_EQ(names(), QStringList({"Lock 7"}));
    EXPECT_EQ(at(1).Description, "");
    EXPECT_EQ(at(1).StreetAddress1, "");
    EXPECT_EQ(at(1).Longitude, "-1.880000");
}

TEST_F(KmlReaderTest, PlacemarkWithoutNameIsPlaceless)
{
    ASSERT_TRUE(open(kml("<Placemark><Point><coordinates>1.5,2.5</coordinates></Point></Placemark>"
                         + pointPlacemark("  ", "3,4"))));
    // A blank name counts as a missing one. The message gives latitude before longitude, the
    // reverse of the file: 1.5,2.5 is shown as latitude 2.500000 and longitude 1.500000.
    EXPECT_EQ(ui.messages,
              std::vector<Message>(
                  {message(MessageIcon::Information, placelessText("", "2.500000", "1.500000")),
                   message(MessageIcon::Information, placelessText("", "4.000000", "3.000000"))}));
    EXPECT_EQ(app.store.count(), 0);
    EXPECT_TRUE(app.document.Loaded); // read without error; the empty document is the caller's
}

TEST_F(KmlReaderTest, LinesAndAreasOnlyGiveNoWaypoint)
{
    ASSERT_TRUE(open(kml(
        "<Placemark><name>Route</name><LineString><coordinates>1,2 3,4</coordinates></LineString>"
        "</Placemark><Placemark><name>Park</name><Polygon><outerBoundaryIs><LinearRing>"
        "<coordinates>1,2 1,3 2,3 1,2</coordinates></LinearRing></outerBoundaryIs></Polygon>"
        "</Placemark>")));
    // The coordinates of a line or an area are not taken for a point, so the messages show zeros
    // although the file had numbers.
    EXPECT_EQ(ui.messages,
              std::vector<Message>({message(MessageIcon::Information, placelessText("Route")),
                                    message(MessageIcon::Information, placelessText("Park"))}));
    EXPECT_EQ(app.store.count(), 0);
    EXPECT_EQ(app.document.WaypointCount, 0);
}

TEST_F(KmlReaderTest, AddressesAndDescriptions)
{
    const QByteArray longText(6000, 'd');
    ASSERT_TRUE(open(kml(
        pointPlacemark("A", "1,2",
                       "<address> 1 High St </address><address>Town</address>"
                       "<description> first </description><description>second</description>")
        + pointPlacemark("B", "1,2", "<address>Only</address><description>" + longText
                                         + "</description>")
        + pointPlacemark("C", "1,2",
                         "<address>x</address><address>y</address><address>z</address>"))));
    // The first address goes to StreetAddress1 and later ones overwrite StreetAddress2, so of x, y
    // and z the last is left there. Of two descriptions the first stays. Text is trimmed, and a
    // description is cut at 5650 characters, here from 6000.
    EXPECT_EQ(at(1).StreetAddress1, "1 High St");
    EXPECT_EQ(at(1).StreetAddress2, "Town");
    EXPECT_EQ(at(1).Description, "first");
    EXPECT_EQ(at(2).StreetAddress1, "Only");
    EXPECT_EQ(at(2).StreetAddress2, "");
    EXPECT_EQ(at(2).Description, QString(5650, u'd'));
    EXPECT_EQ(at(3).StreetAddress2, "z");
}

TEST_F(KmlReaderTest, NamesInADeclaredWindows1252File)
{
    ASSERT_TRUE(openPath(fixture("windows-1252.kml")));
    // Taken as parsed; a second name of a placemark replaces the first.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Café €uro"), "Second"}));
}

TEST_F(KmlReaderTest, NamesInAUtf8File)
{
    // U+0081 has no character in Windows-1252, so the third name is expected to keep it.
    ASSERT_TRUE(openPath(fixture("utf8-names.kml")));
    // C1 controls stand for their Windows-1252 characters; names of a placemark are joined.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Café"), QStringLiteral("€ Bank “Ωmega”"),
                                    QStringLiteral("€\u0081"), "FirstSecond"}));
}

TEST_F(KmlReaderTest, OnlyPlacemarkNamesCountInNestedFolders)
{
    ASSERT_TRUE(openPath(fixture("nested-folders.kml")));
    EXPECT_EQ(names(), QStringList({"Harbour", "Fish Bar", "Station"}));
    EXPECT_EQ(at(2).Elevation, "12.00");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KmlReaderTest, NumericNamesGetTheirMark)
{
    // A name that reads as a number gets a leading #, whether it is whole or has decimals.
    ASSERT_TRUE(open(kml(pointPlacemark("42", "1,2") + pointPlacemark("1.5", "1,2"))));
    EXPECT_EQ(names(), QStringList({"#42", "#1.5"}));
}

TEST_F(KmlReaderTest, OpenIgnoresTheOldDocumentsNamesAndMergeRenamesClashes)
{
    test::openDocument(app, {"Cafe"});
    const QByteArray twoCafes = kml(pointPlacemark("Cafe", "1,2") + pointPlacemark("Cafe", "3,4"));
    app.settings.AutoRename = true;
    ASSERT_TRUE(open(twoCafes));
    // The old document's Cafe does not count, so the first keeps its name; the second clashes
    // within the file and is renamed, coloured grey and deselected.
    EXPECT_EQ(names(), QStringList({"Cafe", "Cafe1"}));
    EXPECT_EQ(at(2).NodeColour, kColourGrey);
    EXPECT_FALSE(at(2).Selected);

    app.settings.FlagDuplicates = false;
    ASSERT_TRUE(merge(twoCafes));
    // When merging, the names already in the store count: Cafe and Cafe1 are taken, so the new
    // ones become Cafe2 and Cafe3. With FlagDuplicates off they come in red and selected.
    EXPECT_EQ(names(), QStringList({"Cafe", "Cafe1", "Cafe2", "Cafe3"}));
    EXPECT_EQ(at(3).NodeColour, kColourRed);
    EXPECT_TRUE(at(3).Selected);
    EXPECT_EQ(app.document.WaypointCount, 4);
    EXPECT_EQ(app.renameCounters.kml, 4);
    // The counters are kept per format, so a KML import must not move this one.
    EXPECT_EQ(app.renameCounters.csv, 0);
}

TEST_F(KmlReaderTest, FileThatIsNotWellFormedChangesNothing)
{
    test::openDocument(app, {"Keep", "These"});
    app.document.FileName = QStringLiteral("/docs/kept.gpx");
    const DocumentState before = app.document;
    EXPECT_FALSE(openPath(fixture("not-well-formed.kml")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        "Your KML Document failed to load due to the following error.\r\nError #: "));
    EXPECT_TRUE(ui.messages[0].text.contains("Line #: 9\r\n"));
    EXPECT_TRUE(ui.messages[0].text.endsWith("Document URL: " + fixture("not-well-formed.kml")));
    EXPECT_EQ(names(), QStringList({"Keep", "These"}));
    // openPath itself set these two, so they are put back before the rest of the state is
    // compared.
    app.document.FileName = before.FileName;
    app.document.ReadOnly = before.ReadOnly;
    EXPECT_EQ(app.document, before);
    EXPECT_TRUE(view.enabled.isEmpty());
    EXPECT_EQ(view.treeFills, 0);
}

TEST_F(KmlReaderTest, BinaryFileIsALoadFailure)
{
    QByteArray binary("\x89PNG\r\n\x1a\n", 8);
    // Runs through every byte value, including NUL and the other control characters XML does not
    // allow.
    for (int i = 0; i < 5000; ++i)
        binary += char(i % 256);
    test::openDocument(app, {"Keep"});
    EXPECT_FALSE(open(binary));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(names(), QStringList({"Keep"}));
}

} // namespace wq
