/*
 * Tests OpenGPX, which reads the GPX file named in the document state into the waypoint store.
 * Small builders put together the XML, the fixture writes it to a file and runs the reader, and
 * the tests then look at the stored records, the document state, the messages shown and what the
 * view was told. Many tests are tables of cases that share one application, so the fixture's
 * reset() has to run between rows. Settings and rename counters outlive a reset, which lets a test
 * set them before it reads.
 */
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/DeviceProfiles.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"

#include <gtest/gtest.h>
#include <new>

namespace wq {

namespace {

const QString kFixtures = QStringLiteral(WAYQUILL_TEST_DATA "/formats/gpx/fixtures/");
const QByteArray kOwnCreator = R"(creator="Wayquill Editor")";
// Written with six decimals, the form the program stores, so that these coordinates do not mark
// the document as changed.
const QByteArray kLondon = R"(lat="51.500000" lon="-0.100000")";

// A GPX file around `body`, made by this program unless the attributes say otherwise.
QByteArray gpx(const QByteArray& body, const QByteArray& gpxAttributes = kOwnCreator)
{
    // The gpxx prefix is bound here, and the text from extension() depends on it. With empty
    // attributes the file names no creator at all.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
           "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" version=\"1.1\" "
           + gpxAttributes + ">\n" + body + "</gpx>\n";
}

// The coordinates are passed as raw attribute text, so a test can swap their order, leave one out
// or give it an odd form.
QByteArray wpt(const QByteArray& name, const QByteArray& inner = {},
               const QByteArray& coordinates = kLondon)
{
    return "<wpt " + coordinates + "><name>" + name + "</name>" + inner + "</wpt>\n";
}

QByteArray extension(const QByteArray& inner)
{
    return "<extensions><gpxx:WaypointExtension>" + inner
           + "</gpxx:WaypointExtension></extensions>";
}

QByteArray metadataDesc(const QByteArray& text)
{
    return "<metadata><desc>" + text + "</desc></metadata>\n";
}

class GpxReaderTest : public test::ReaderTest {
protected:
    int fileCount = 0;

    // Each text goes into a file of its own.
    QString write(const QByteArray& content)
    {
        return ReaderTest::write(QStringLiteral("file%1.gpx").arg(++fileCount), content);
    }

    bool open(const QString& path)
    {
        // OpenGPX takes no path argument; it reads the name from the document, which therefore has
        // to be set first.
        app.document.FileName = path;
        return OpenGPX(app);
    }

    bool openText(const QByteArray& content) { return open(write(content)); }

    bool merge(const QByteArray& content)
    {
        // The flag is raised for this one read and lowered again whatever the result, so that a
        // following open is not taken for a merge.
        app.document.Merging = true;
        const bool read = openText(content);
        app.document.Merging = false;
        return read;
    }

    // The one waypoint of a file that holds `body`.
    WaypointRecord readOne(const QByteArray& body)
    {
        // Starts from an empty document, so rows of a table do not see each other's waypoints. If
        // the file does not yield exactly one waypoint, an empty record comes back instead of a
        // lookup that might have nothing to find.
        reset();
        EXPECT_TRUE(openText(gpx(body))) << ui.messageTexts().join("|").toStdString();
        return app.store.count() == 1 ? at(1) : WaypointRecord{};
    }

    // Clears the document, store, messages and progress, but not the settings, the rename counters
    // or the recorded control states. A test that depends on one of those has to set it itself.
    void reset()
    {
        app.document = DocumentState{};
        app.store.clear();
        ui.messages.clear();
        view.progress.clear();
    }

    // A document with these waypoints open, as a successful read leaves it.
    void openDocument(const QStringList& waypointNames)
    {
        test::openDocument(app, waypointNames, kColourBlue);
        app.document.FileName = "/data/open.gpx";
        app.document.SelectedCount = app.document.WaypointCount;
    }
};

} // namespace

TEST_F(GpxReaderTest, ReadsItsOwnFileForADeviceBackToTheFieldsAsEntered)
{
    // The same device as the one the file was written for; a different one would mark the document
    // as changed.
    app.settings.TargetDevice = -5;
    app.settings.ForceSymbolToInformation = false;

    ASSERT_TRUE(open(kFixtures + "own-device-minus5.gpx"));

    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("|").toStdString();
    const DocumentState& doc = app.document;
    EXPECT_TRUE(doc.Loaded);
    EXPECT_FALSE(doc.Changed) << "the file is as the program wrote it, dots and their closing blank";
    EXPECT_FALSE(doc.ReadOnly);
    EXPECT_EQ(doc.InputDevice, -5);
    EXPECT_EQ(doc.WaypointCount, 2);
    EXPECT_EQ(doc.CurrentIndex, 1);

    WaypointRecord cafe;
    cafe.Latitude = "51.280000";
    cafe.Longitude = "1.080000";
    cafe.Elevation = "12.00";
    cafe.Name = "Café & Bar";
    cafe.NodeColour = kColourBlue;
    cafe.Description = "Tea <b>and</b> cake";
    cafe.Symbol = "Restaurant";
    cafe.StreetAddress1 = "1 High Street";
    cafe.City = "Canterbury";
    cafe.State = "Kent";
    cafe.Country = "UK";
    cafe.PostalCode = "CT1 1AA";
    cafe.Phone = "01227 123456";
    cafe.Email = "cafe@example.org";
    cafe.Proximity = "400.0";
    cafe.Speed = "30";
    // Compares the whole record, so fields not set above must have come out of the file with their
    // default values.
    EXPECT_EQ(at(1), cafe);

    const WaypointRecord musee = at(2);
    EXPECT_EQ(musee.Name, "Musée");
    EXPECT_EQ(musee.PostalCode, "") << "the filler is removed";
    EXPECT_EQ(musee.Email, "") << "the dots are cut";
    EXPECT_EQ(musee.Description, "Open daily");

    // The fallback of true makes the check fail for a control the reader never touched, not just
    // for one it enabled. The check of Merge below uses false for the same reason.
    for (Control c : {Control::EditorFrame, Control::Tree, Control::DeleteWaypoint,
                      Control::AddWaypoint, Control::Save, Control::SaveAs, Control::Export,
                      Control::GoogleEarth})
        EXPECT_FALSE(view.enabled.value(c, true)) << int(c);
    EXPECT_TRUE(view.enabled.value(Control::Merge, false));
    // Progress is reported after each waypoint with the running total.
    EXPECT_EQ(view.progress, (QStringList{"Total Waypoints: 1", "Total Waypoints: 2"}));
}

TEST_F(GpxReaderTest, FilesOfOtherProgramsOpenReadOnlyUnlessMerging)
{
    const QString foreignText =
        "The selected file was not created by this program\r\n"
        "so to prevent the potential loss of information, it\r\n"
        "has been set READONLY. You must use the \"Save As...\"\r\n"
        "function to store any changes you make.\r\n\r\n"
        "(It was created by: OtherMapper 2.0)";
    // The creator is compared with case, so "wayquill editor" counts as another program. A file
    // that names no creator opens normally, and a merge neither warns nor sets read-only.
    struct Case {
        QByteArray attributes;
        bool merging;
        bool readOnly;
        QStringList messages;
    } cases[] = {
        {kOwnCreator, false, false, {}},
        {R"(creator="OtherMapper 2.0")", false, true, {foreignText}},
        {R"(creator="wayquill editor")", false, true,
         {QString(foreignText).replace("OtherMapper 2.0", "wayquill editor")}},
        {"", false, false, {}},
        {R"(creator="OtherMapper 2.0")", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes.toStdString() + (c.merging ? " merging" : ""));
        reset();
        app.document.Merging = c.merging;
        EXPECT_TRUE(openText(gpx(wpt("A"), c.attributes)));
        EXPECT_EQ(app.document.ReadOnly, c.readOnly);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(ui.lastMessage().icon, MessageIcon::Information);
        }
    }
}

TEST_F(GpxReaderTest, CoordinatesOutOfRangeStopTheReadingWithTheirError)
{
    // Latitude may reach 90 either way, longitude has to stay short of 180. 179.9999996 is refused
    // because it becomes 180.000000 in six decimals, and 1e999 lies beyond the range of a double.
    struct Case {
        QByteArray coordinates;
        QString error; // empty: accepted
    } cases[] = {
        {R"(lat="90" lon="0")", ""},
        {R"(lat="-90" lon="179.999")", ""},
        {R"(lat="90.0001" lon="0")", "Encountered <Wpt Lat=\"90.0001\"/>"},
        {R"(lat="-91" lon="0")", "Encountered <Wpt Lat=\"-91\"/>"},
        {R"(lat="1e999" lon="0")", "Encountered <Wpt Lat=\"1e999\"/>"},
        {R"(lat="0" lon="180")", "Encountered <Wpt Lon=\"180\"/>"},
        {R"(lat="0" lon="-180")", "Encountered <Wpt Lon=\"-180\"/>"},
        {R"(lat="0" lon="179.9999996")", "Encountered <Wpt Lon=\"179.9999996\"/>"},
        {R"(lat="0" lon="-1e999")", "Encountered <Wpt Lon=\"-1e999\"/>"},
        // The attribute that stands first is checked first.
        {R"(lat="100" lon="200")", "Encountered <Wpt Lat=\"100\"/>"},
        {R"(lon="200" lat="100")", "Encountered <Wpt Lon=\"200\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinates.toStdString());
        reset();
        // An open document and a good waypoint before the bad one give the failure something to
        // clear away: neither "Old" nor "First" may remain.
        openDocument({"Old"});
        const bool read = openText(gpx(wpt("First") + wpt("Second", {}, c.coordinates) + wpt("Third")));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(read);
            EXPECT_EQ(names(), (QStringList{"First", "Second", "Third"}));
            // An accepted row ends here, since the checks below describe a failed read.
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.lastMessage(),
                  (Message{"Wayquill Editor", MessageIcon::Critical, MessageButtons::Ok, c.error}));
        EXPECT_TRUE(app.store.isEmpty());
        EXPECT_EQ(view.treeNames, QStringList{});
        const DocumentState& doc = app.document;
        EXPECT_FALSE(doc.Loaded);
        EXPECT_EQ(doc.FileName, "");
        EXPECT_EQ(doc.WaypointCount, 0);
        EXPECT_EQ(doc.CurrentIndex, 0);
    }
}

TEST_F(GpxReaderTest, AWaypointWithoutANameStopsTheReading)
{
    openDocument({"Old"});
    // Set beforehand to show that the failed read clears it.
    app.document.ReadOnly = true;
    EXPECT_FALSE(openText(gpx(wpt("A") + "<wpt lat=\"51.5\" lon=\"-0.1\"><name>  </name></wpt>\n")));
    // A name of nothing but blanks counts as missing. The message shows the coordinates in their
    // stored six-decimal form, not as 51.5 and -0.1 from the file.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Found a <wpt> without required info (name, lat or lon)\r\n\r\n"
                          "Name=\"\"\r\nLatitude=\"51.500000\"\r\nLongitude=\"-0.100000\""});
    EXPECT_TRUE(app.store.isEmpty());
    EXPECT_FALSE(app.document.ReadOnly);
    EXPECT_FALSE(app.document.Loaded);
}

TEST_F(GpxReaderTest, NumbersAreStoredInTheFixedFormatsAndADifferentFormMarksTheDocumentChanged)
{
    // A value that had to be rewritten marks the document as changed: 60 becomes 60.00, and
    // -3.456m loses its unit and is rounded to -3.46. An element or attribute that is absent gets
    // its zero without that mark, whereas an empty ele element sets it.
    struct Case {
        QByteArray body;
        // A pointer to member lets each row name the field it checks, which works because these
        // fields are all QVariant.
        QVariant WaypointRecord::*field;
        QString stored;
        bool changed;
    } cases[] = {
        {wpt("A", "<ele>60</ele>"), &WaypointRecord::Elevation, "60.00", true},
        {wpt("A", "<ele>60.00</ele>"), &WaypointRecord::Elevation, "60.00", false},
        {wpt("A", "<ele>-3.456m</ele>"), &WaypointRecord::Elevation, "-3.46", true},
        {wpt("A", "<ele></ele>"), &WaypointRecord::Elevation, "0.00", true},
        {wpt("A"), &WaypointRecord::Elevation, "0.00", false},
        {wpt("A", {}, R"(lat="51.5" lon="-0.100000")"), &WaypointRecord::Latitude, "51.500000", true},
        {wpt("A", {}, R"(lat="51.500000" lon="-0.1")"), &WaypointRecord::Longitude, "-0.100000", true},
        {wpt("A", {}, R"(lon="2.000000")"), &WaypointRecord::Latitude, "0.000000", false},
        {wpt("A", extension("<gpxx:Proximity>400</gpxx:Proximity>")), &WaypointRecord::Proximity,
         "400.0", true},
        {wpt("A", extension("<gpxx:Proximity>400.0</gpxx:Proximity>")), &WaypointRecord::Proximity,
         "400.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const WaypointRecord r = readOne(c.body);
        // The member access binds first, so this reads as r.*(c.field).
        EXPECT_EQ(r.*c.field, QVariant(c.stored));
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, NumbersTakeTheLocaleDecimalSymbol)
{
    app.decimalSymbol = u',';
    const WaypointRecord r = readOne(
        wpt("1,5@7.6", "<ele>60.00</ele>" + extension("<gpxx:Proximity>12.25</gpxx:Proximity>")));
    EXPECT_EQ(r.Latitude, QVariant("51,500000"));
    EXPECT_EQ(r.Longitude, QVariant("-0,100000"));
    EXPECT_EQ(r.Elevation, QVariant("60,00"));
    // 12.25 lies exactly halfway between two values of one decimal and is rounded up, to 12,3.
    EXPECT_EQ(r.Proximity, QVariant("12,3"));
    EXPECT_EQ(r.Speed, QVariant("8")) << "the file carries the speed with a point";
    EXPECT_EQ(r.Name, "#1,5") << "the name is a number in this locale";
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(GpxReaderTest, NameRules)
{
    // A single @ followed by a number is cut off as the speed, rounded to a whole number, so 45.6
    // gives 46. With no number behind it, or with a second @, the name stays whole. What remains
    // gets a # if it is itself a number, as in 123@40. Route points take the prefix R-> instead
    // and keep their @.
    struct Case {
        QByteArray body;
        QString name;
        QString speed;
    } cases[] = {
        {wpt("Cafe@30"), "Cafe", "30"},
        {wpt("Camera@45.6"), "Camera", "46"},
        {wpt("LAN@Work GmbH"), "LAN@Work GmbH", "0"},
        {wpt("Shop@"), "Shop@", "0"},
        {wpt("Pub@ 25 "), "Pub", "25"},
        {wpt("a@b@30"), "a@b@30", "0"},
        {wpt("123"), "#123", "0"},
        {wpt("-7.5"), "#-7.5", "0"},
        {wpt("123@40"), "#123", "40"},
        {wpt("  Spaced Name  "), "Spaced Name", "0"},
        {"<rte><rtept " + kLondon + "><name> A </name></rtept></rte>\n", "R->A", "0"},
        {"<rte><rtept " + kLondon + "><name>B@5</name></rtept></rte>\n", "R->B@5", "0"},
        {"<rte><rtept " + kLondon + "><name>42</name></rtept></rte>\n", "R->42", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const WaypointRecord r = readOne(c.body);
        EXPECT_EQ(r.Name, c.name);
        EXPECT_EQ(r.Speed, QVariant(c.speed));
    }
}

TEST_F(GpxReaderTest, NamesOfFilesNotDeclaredWindows1252KeepTheirCharactersAndMapTheCodePageBytes)
{
    ASSERT_TRUE(open(kFixtures + "utf8-names.gpx"));
    EXPECT_EQ(at(1).Name, QString::fromUtf8("Price €5 Łódź “quoted”"));
    EXPECT_EQ(at(2).Name, QString::fromUtf8("Byte€sign – dash"));
}

TEST_F(GpxReaderTest, CommentAndDescriptionMergeIntoTheDescription)
{
    const QString longText(6000, u'x');
    // The two texts are joined with a blank in the order they have in the file, and equal texts
    // are kept once. A cmt element marks the document as changed even when it is empty, because
    // the program's own files would not hold it in that form. A description beyond 5650 characters
    // is cut there without that mark.
    struct Case {
        QByteArray inner;
        QString description;
        bool changed;
    } cases[] = {
        {"<cmt>x</cmt><desc>x</desc>", "x", true},
        {"<cmt>x</cmt><desc>y</desc>", "x y", true},
        {"<desc>y</desc>", "y", false},
        {"<desc> y </desc><cmt>z</cmt>", "y z", true},
        {"<cmt>x</cmt><desc></desc>", "x", true},
        {"<cmt></cmt><desc>y</desc>", "y", true},
        {"<desc>" + longText.toUtf8() + "</desc>", longText.left(5650), false},
    };
    for (const Case& c : cases) {
        // Shortened so that a failure does not print the 6000-character row.
        SCOPED_TRACE(c.inner.left(60).toStdString());
        const WaypointRecord r = readOne(wpt("A", c.inner));
        EXPECT_EQ(r.Description, c.description);
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, FileLinksComeBackAsPathsAndWebLinksAsWritten)
{
    struct Case {
        QByteArray link;
        QString path;
    } cases[] = {
        {R"(<link href="file:///srv/My%20Pictures/a.jpg"/>)", "/srv/My Pictures/a.jpg"},
        {R"(<link href="file://C:/My%20Pictures/a.jpg"/>)", "C:/My Pictures/a.jpg"},
        {R"(<link href="FILE:///srv/a.jpg"/>)", "/srv/a.jpg"},
        {R"(<link href="C:\Pics\a.jpg"/>)", "C:\\Pics\\a.jpg"},
        {R"(<link href=" pics/My Photo.jpg "/>)", "pics/My Photo.jpg"},
        {R"(<link HREF="b.jpg"/>)", "b.jpg"},
        {R"(<link href="http://example.org/a%20b.jpg"/>)", "http://example.org/a%20b.jpg"},
        {R"(<link href=" HTTPS://example.org/a b?x=1&amp;y=2 "/>)", "HTTPS://example.org/a b?x=1&y=2"},
        {R"(<link href="ftp://example.org/a"/>)", "ftp://example.org/a"},
        {R"(<link href="mailto:someone@example.org"/>)", "mailto:someone@example.org"},
        {R"(<link href="www.uferlos-festival.de"/>)", "www.uferlos-festival.de"},
        {R"(<link href="WWW.Example.org/My%20Page"/>)", "WWW.Example.org/My%20Page"},
        {R"(<link href="https://ru.example.org/&#1052;&#1086;&#1089;&#1082;&#1074;&#1072;"/>)",
         QString::fromUtf16(u"https://ru.example.org/\u041C\u043E\u0441\u043A\u0432\u0430")},
        {R"(<link href="see HTTP://example.org"/>)", "see HTTP://example.org"},
        {R"(<link href="file://"/>)", ""},
        {R"(<link type="image/jpeg"/>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        EXPECT_EQ(readOne(wpt("A", c.link)).Link, c.path);
    }
}

TEST_F(GpxReaderTest, SymbolsTakeTheListedSpellingUnlessForcedToInformation)
{
    // Blanks and case are put right without marking the document. An unlisted symbol becomes
    // Information and does mark it, unless the setting forces that symbol anyway.
    struct Case {
        bool force;
        QByteArray sym;
        QString symbol;
        bool changed;
    } cases[] = {
        {false, "<sym>Restaurant</sym>", "Restaurant", false},
        {false, "<sym> gas STATION </sym>", "Gas Station", false},
        {false, "<sym>Foo</sym>", "Information", true},
        {false, "", "Information", false},
        {true, "<sym>Restaurant</sym>", "Information", false},
        {true, "<sym>Foo</sym>", "Information", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym.toStdString() + (c.force ? " forced" : ""));
        // Can be set before readOne() because its reset leaves the settings alone.
        app.settings.ForceSymbolToInformation = c.force;
        EXPECT_EQ(readOne(wpt("A", c.sym)).Symbol, c.symbol);
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, PhoneNumbersGoByCategoryAndUncategorisedNumbersBecomeThePhone)
{
    // A number with a missing, empty or unknown category goes into Phone and marks the document as
    // changed. The text --> is dropped without a mark. In the last row a number without a category
    // follows a fax, and the expected result holds the fax alone.
    struct Case {
        QByteArray phones;
        QStringList fields; // Phone, Phone2, Fax, Email
        bool changed;
    } cases[] = {
        {R"(<gpxx:PhoneNumber Category="Phone">1</gpxx:PhoneNumber>)"
         R"(<gpxx:PhoneNumber Category="Phone2">2</gpxx:PhoneNumber>)"
         R"(<gpxx:PhoneNumber Category="Fax">3</gpxx:PhoneNumber>)"
         R"(<gpxx:PhoneNumber Category="Email">a@b</gpxx:PhoneNumber>)",
         {"1", "2", "3", "a@b"}, false},
        {R"(<gpxx:PhoneNumber Category="Fax"> 3 </gpxx:PhoneNumber>)", {"", "", "3", ""}, true},
        {R"(<gpxx:PhoneNumber>555 1234</gpxx:PhoneNumber>)", {"555 1234", "", "", ""}, true},
        {R"(<gpxx:PhoneNumber Category="">555</gpxx:PhoneNumber>)", {"555", "", "", ""}, true},
        {R"(<gpxx:PhoneNumber Category="Mobile">777</gpxx:PhoneNumber>)", {"777", "", "", ""}, true},
        {R"(<gpxx:PhoneNumber>--&gt;</gpxx:PhoneNumber>)", {"", "", "", ""}, false},
        {R"(<gpxx:PhoneNumber Category="Fax">3</gpxx:PhoneNumber>)"
         R"(<gpxx:PhoneNumber>9</gpxx:PhoneNumber>)",
         {"", "", "3", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phones.toStdString());
        const WaypointRecord r = readOne(wpt("A", extension(c.phones)));
        EXPECT_EQ((QStringList{r.Phone, r.Phone2, r.Fax, r.Email}), c.fields);
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, TheClosingBlankOfTheDotsGoesWithThemOnlyWhereTheDeviceCutsThem)
{
    // The repeated dots end in a blank, which is why trimmed() makes a difference in the last row.
    const QByteArray dots = kDeviceDots.repeated(4).toLatin1();
    struct Case {
        qint16 device;
        QByteArray email;
        QString read;
        bool changed;
    } cases[] = {
        {5, "a@b" + dots, "a@b", false},
        {-5, dots, "", false},
        {-5, " a@b" + dots, "a@b", true},
        {0, "a@b" + dots, "a@b" + dots.trimmed(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The target is set to the device the file names, so a mismatch between the two cannot be
        // what marks the document. For 0 the file has no device statement at all.
        app.settings.TargetDevice = c.device;
        reset();
        const QByteArray device = c.device == 0 ? QByteArray()
                                                : metadataDesc("TargetDevice=" + QByteArray::number(c.device));
        ASSERT_TRUE(openText(gpx(device + wpt("A", extension("<gpxx:PhoneNumber Category=\"Email\">"
                                                             + c.email + "</gpxx:PhoneNumber>")))));
        // Devices 5 and -5 lose the dots and the blank together, and that leaves no mark. Device 0
        // keeps the dots, so just the blank is trimmed, and this counts as a change, as does the
        // leading blank in the third row.
        EXPECT_EQ(at(1).Email, c.read);
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, AddressLinesAreTrimmedAndAThirdStreetLineReplacesTheSecond)
{
    const WaypointRecord r = readOne(wpt(
        "A", extension("<gpxx:Address><gpxx:StreetAddress>1 Main St</gpxx:StreetAddress>"
                       "<gpxx:StreetAddress>Flat 2</gpxx:StreetAddress>"
                       "<gpxx:StreetAddress>Rear</gpxx:StreetAddress>"
                       "<gpxx:City>Leeds</gpxx:City><gpxx:State>Yorks</gpxx:State>"
                       "<gpxx:Country>UK</gpxx:Country><gpxx:PostalCode>LS1</gpxx:PostalCode>"
                       "</gpxx:Address>")));
    EXPECT_EQ((QStringList{r.StreetAddress1, r.StreetAddress2, r.City, r.State, r.Country, r.PostalCode}),
              (QStringList{"1 Main St", "Rear", "Leeds", "Yorks", "UK", "LS1"}));
    EXPECT_FALSE(app.document.Changed);

    // The blank and the line break around the city are trimmed, and this is what marks the
    // document, in contrast to the clean lines above.
    EXPECT_EQ(readOne(wpt("A", extension("<gpxx:Address><gpxx:City> Leeds\n</gpxx:City></gpxx:Address>"))).City,
              "Leeds");
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(readOne(wpt("A", "<City>Leeds</City>")).City, "") << "only inside an address";
}

TEST_F(GpxReaderTest, DuplicateNamesAreNumbered)
{
    app.settings.AutoRename = true;
    app.settings.FlagDuplicates = false;
    ASSERT_TRUE(openText(gpx(wpt("Home") + wpt("HOME") + wpt("Home1") + wpt("home"))));
    // Names are compared without case. HOME clashes with Home and takes 1; Home1 then clashes with
    // the new HOME1 and takes 2, giving Home12; home takes 3. The counter is left at 4, the next
    // number to use.
    EXPECT_EQ(names(), (QStringList{"Home", "HOME1", "Home12", "home3"}));
    EXPECT_EQ(at(2).NodeColour, kColourBlue);
    EXPECT_TRUE(at(2).Selected);
    EXPECT_EQ(app.renameCounters.gpx, 4);

    reset();
    // The counter survives reset(), so without this line the numbering would go on from 4.
    app.renameCounters.gpx = 0;
    app.settings.FlagDuplicates = true;
    ASSERT_TRUE(openText(gpx(wpt("Home") + wpt("Home"))));
    EXPECT_EQ(names(), (QStringList{"Home", "Home1"})) << "the first rename of the run appends 1";
    // With FlagDuplicates on, the renamed waypoint is also turned grey and deselected, while the
    // first holder of the name stays as it is.
    EXPECT_EQ(at(2).NodeColour, kColourGrey);
    EXPECT_FALSE(at(2).Selected);
    EXPECT_EQ(at(1).NodeColour, kColourBlue);
}

TEST_F(GpxReaderTest, MergingAddsRedWaypointsAndTheRenameCounterRunsOn)
{
    app.settings.AutoRename = true;
    app.settings.FlagDuplicates = false;
    ASSERT_TRUE(openText(gpx(wpt("Cafe") + wpt("Cafe") + wpt("Cafe"))));
    EXPECT_EQ(names(), (QStringList{"Cafe", "Cafe1", "Cafe2"}));
    // Moved away from the first waypoint to show that a merge sets it back to 1.
    app.document.CurrentIndex = 3;
    app.document.Changed = false;

    ASSERT_TRUE(merge(gpx(wpt("Cafe") + wpt("Bar"), R"(creator="OtherMapper")")));
    // The first read used up 1 and 2, so the merged Cafe takes 3. Starting at 1 again would clash
    // with the Cafe1 already in the store.
    EXPECT_EQ(names(), (QStringList{"Cafe", "Cafe1", "Cafe2", "Cafe3", "Bar"}));
    EXPECT_EQ(at(3).NodeColour, kColourBlue);
    EXPECT_EQ(at(4).NodeColour, kColourRed);
    EXPECT_EQ(at(5).NodeColour, kColourRed);
    EXPECT_EQ(app.document.WaypointCount, 5);
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_FALSE(app.document.ReadOnly);
    EXPECT_TRUE(ui.messages.empty());
    // The first three entries belong to the first read. The merged waypoints are counted on top of
    // those already there, so the total goes on at 4.
    EXPECT_EQ(view.progress.mid(3), (QStringList{"Total Waypoints: 4", "Total Waypoints: 5"}));
}

TEST_F(GpxReaderTest, AFileWithoutWaypointsIsRefused)
{
    openDocument({"Old"});
    EXPECT_FALSE(openText(gpx("<metadata><name>Nothing</name></metadata>\n")));
    EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Critical, MessageButtons::Ok,
                                         "\r\nNo Waypoints recognised-check file contents"}));
    EXPECT_TRUE(app.store.isEmpty());
    EXPECT_EQ(app.document.WaypointCount, 0);
    // Falling back to true here means the reader has to have disabled the control itself.
    EXPECT_FALSE(view.enabled.value(Control::Merge, true));

    reset();
    // The same fault during a merge: the message is the same, but the open document has to
    // survive.
    openDocument({"Old"});
    EXPECT_FALSE(merge(gpx("")));
    EXPECT_EQ(ui.messageTexts(), QStringList{"\r\nNo Waypoints recognised-check file contents"});
    EXPECT_EQ(names(), QStringList{"Old"}) << "a merge keeps the document";
    EXPECT_TRUE(app.document.Loaded);
}

TEST_F(GpxReaderTest, TheMetadataNamesTheDeviceTheFileWasWrittenFor)
{
    // The document counts as changed when the file was written for another device than the
    // target device, 2 here.
    struct Case {
        QByteArray desc;
        qint16 device;
        bool changed;
    } cases[] = {
        {"TargetDevice=-5 (Nüvi 6xx (Europe)) generated by Wayquill Editor V1.2.2", -5, true},
        {" TargetDevice=2 (Nüvi 3xx (US/UK))", 2, false},
        {"TargetDevice=2.5", 2, false},
        {"TargetDevice=3.5", 4, true},
        {"TargetDevice=-6.5", -6, true},
        {"TargetDevice=none", 0, true},
        {"TargetDevice", 0, false},
        {"TargetDevice=", 0, false},
        {"=5", 0, false},
        {"Target Device=5", 0, false},
        {"targetdevice=5", 0, false},
    };
    // The number may be followed by other text and is rounded half to even: 2.5 gives 2, 3.5 gives
    // 4 and -6.5 gives -6. A value that is no number still names a device, 0, which differs from
    // the target. An empty value, or a key not spelled exactly TargetDevice, names none and leaves
    // the document unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc.toStdString());
        app.settings.TargetDevice = 2;
        // The record itself is of no interest here; the read is done for the state it leaves in
        // the document.
        readOne(metadataDesc(c.desc) + wpt("A"));
        EXPECT_EQ(app.document.InputDevice, c.device);
        EXPECT_EQ(app.document.Changed, c.changed);
    }
}

TEST_F(GpxReaderTest, AnUnknownDeviceIsCautionedOnceAndItsWaypointsStayAsTheyAre)
{
    const QString caution = "Check the <desc>TargetDevice</desc> statement.\r\n\r\n"
                            "This file was created by a later version of Wayquill Editor,\r\n"
                            "or the file has been manually (& incorrectly?) edited";
    const QByteArray address = extension(
        "<gpxx:Address><gpxx:State>S</gpxx:State><gpxx:Country>C</gpxx:Country>"
        "<gpxx:PostalCode>--&gt;</gpxx:PostalCode></gpxx:Address>");
    // Two waypoints, so that a caution given for each of them would show up as a third message.
    ASSERT_TRUE(openText(gpx(metadataDesc("TargetDevice=7 (future)") + wpt("A", address) + wpt("B"),
                             R"(creator="Another Mapper")")));
    EXPECT_EQ(app.document.InputDevice, 7);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages.at(0), (Message{"Wayquill Editor", MessageIcon::Information,
                                          MessageButtons::Ok, caution}));
    EXPECT_TRUE(ui.messages.at(1).text.startsWith("The selected file was not created"))
        << "the creator is checked after the waypoints";
    const WaypointRecord a = at(1);
    // The postal code keeps its --> because the reader does not know what to undo for this device.
    EXPECT_EQ((QStringList{a.State, a.Country, a.PostalCode}), (QStringList{"S", "C", "-->"}));

    reset();
    ASSERT_TRUE(openText(gpx(metadataDesc("TargetDevice=99999") + wpt("A"))));
    // 99999 does not fit the 16-bit device field, and 32767 takes its place, which brings up the
    // same caution as an unknown device.
    EXPECT_EQ(app.document.InputDevice, 32767) << "a code beyond 16 bits is no device";
    EXPECT_EQ(ui.messageTexts(), QStringList{caution});
}

TEST_F(GpxReaderTest, TheDeviceUndoDropsThePlaceholderLinkAndTheFiller)
{
    app.placeholderImagePath = "/tmp/wq/PlaceHolder.jpg";
    app.settings.Page1MoreText = "more...";
    // The link differs from the placeholder path above in case alone and still has to be
    // recognised. The country holds the filler text and the postal code the country, which is the
    // arrangement that the undo for device 1 turns back.
    const QByteArray body =
        wpt("A", R"(<link href="file:///TMP/WQ/placeholder.JPG"/>)"
                     + extension("<gpxx:Address><gpxx:State>Kent</gpxx:State>"
                                 "<gpxx:Country>more...</gpxx:Country>"
                                 "<gpxx:PostalCode>UK</gpxx:PostalCode></gpxx:Address>"));
    app.settings.TargetDevice = 1;
    WaypointRecord r = readOne(metadataDesc("TargetDevice=1 (StreetPilot/Zümo (US/UK))") + body);
    EXPECT_EQ((QStringList{r.State, r.Country, r.PostalCode, r.Link}),
              (QStringList{"Kent", "UK", "more...", ""}))
        << "the exchange comes after the filler is cleared from the postal code";

    const QString previousVersion =
        "This file was created with a previous version of Wayquill Editor\r\n\r\n"
        "Please ensure your Target Device option is correctly set and then re-save it";
    // There is no device statement in this file; the address in the metadata link is what
    // identifies an older file. It gets the device code -9999, for which the filler is cleared but
    // country and postal code are not exchanged.
    r = readOne("<metadata><link href=\"x\"><text> wayquill@example.org </text></link></metadata>\n"
                + body);
    EXPECT_EQ(app.document.InputDevice, -9999);
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(ui.messageTexts(), QStringList{previousVersion});
    EXPECT_EQ((QStringList{r.State, r.Country, r.PostalCode, r.Link}),
              (QStringList{"Kent", "", "UK", ""}));

    r = readOne(metadataDesc("TargetDevice=-2") + "<metadata><link href=\"x\"><text>wayquill@example.org"
                "</text></link></metadata>\n" + body);
    EXPECT_EQ(app.document.InputDevice, -2) << "a device named before the old address stays";
}

TEST_F(GpxReaderTest, AFileThatIsNotWellFormedChangesNothing)
{
    openDocument({"Old"});
    app.document.Changed = true;
    app.renameCounters.gpx = 5;
    // The changed flag and counter are given unusual values first, so that a reader which reset
    // them before noticing the fault would be caught.
    const DocumentState before = app.document;
    const QString path = kFixtures + "not-well-formed.gpx";

    EXPECT_FALSE(open(path));

    ASSERT_EQ(ui.messages.size(), 1u) << "the waypoint error before the fault is not reported";
    EXPECT_EQ(ui.lastMessage(),
              (Message{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                       "Your GPX Document failed to load due to the following error.\r\n"
                       "Error #: 7: Mismatched tag.\r\n"
                       "Line #: 4\r\n"
                       "Line Position: 41\r\n"
                       "Position In File: 183\r\n"
                       "Source Text:   <wpt lat=\"50\" lon=\"8\"><name>Unclosed</wpt>\r\n"
                       "Document URL: "
                           + path}));
    // The file name differs because open() sets it before the reader runs; the rest of the
    // document has to equal the copy.
    DocumentState expected = before;
    expected.FileName = path;
    EXPECT_EQ(app.document, expected);
    EXPECT_EQ(names(), QStringList{"Old"});
    EXPECT_EQ(app.renameCounters.gpx, 5);
    // No control was switched and the tree was not filled again, so the user still sees the old
    // document as it was.
    EXPECT_TRUE(view.enabled.isEmpty());
    EXPECT_EQ(view.treeFills, 0);

    ui.messages.clear();
    EXPECT_FALSE(open(dir.filePath("missing.gpx")));
    // A missing file is reported in the same form as a faulty one, ending with the path, and it
    // leaves the open document alone too.
    EXPECT_TRUE(ui.lastMessage().text.endsWith("Document URL: " + dir.filePath("missing.gpx")));
    EXPECT_EQ(names(), QStringList{"Old"});
}

namespace {

// A window that runs out of memory when the reader reports progress.
class FailingView : public test::RecordingDocumentView {
public:
    // The reader calls this while it is reading waypoints, so the exception strikes with the work
    // half done.
    void setLoadingProgress(const QString&) override { throw std::bad_alloc(); }
};

} // namespace

TEST_F(GpxReaderTest, AnUnexpectedFailureIsReportedAndLeavesAConsistentDocument)
{
    FailingView failing;
    // A context of its own is needed to put the failing view in place. The message recorder is the
    // fixture's, so ui still shows what was reported.
    AppContext context{ui, failing};
    test::openDocument(context, {"Old"});
    context.document.FileName = write(gpx(wpt("A")));

    EXPECT_FALSE(OpenGPX(context));
    EXPECT_EQ(ui.lastMessage(),
              (Message{"Wayquill Editor", MessageIcon::Critical, MessageButtons::Ok,
                       "Unhandled/unexpected error in OpenGPX:\r\n\r\nError=7\r\nOut of memory"}));
    EXPECT_TRUE(context.store.isEmpty());
    EXPECT_EQ(context.document.WaypointCount, 0);
    EXPECT_EQ(context.document.CurrentIndex, 0);
    EXPECT_FALSE(context.document.Loaded);
    EXPECT_EQ(context.document.FileName, "");
    EXPECT_EQ(failing.treeNames, QStringList{});

    // Opened again because the failure above emptied the document.
    test::openDocument(context, {"Old"});
    context.document.Merging = true;
    context.document.FileName = write(gpx(wpt("A")));
    EXPECT_FALSE(OpenGPX(context));
    // One waypoint and a count of 1 show that nothing from the interrupted file was left behind
    // and that store and document still agree.
    EXPECT_EQ(context.store.count(), 1) << "a merge keeps the document";
    EXPECT_EQ(context.document.WaypointCount, 1);
}

} // namespace wq
