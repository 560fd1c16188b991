/*
 * Saves small documents with WriteGPX and checks the resulting file, the messages shown and the
 * state left behind. The fixture supplies a target in a temporary folder, a fixed clock and
 * helpers that fill the store and pick lines out of the written text. A typical test adds
 * waypoints, adjusts the settings, writes, and compares lines or messages with literals; one
 * compares whole files with golden ones for nine devices. Tests that loop over cases clear the
 * store before each row, because the fixture is built only once per test.
 */
#include "formats/gpx/GpxWriter.h"

#include "formats/gpx/DeviceProfiles.h"
#include "support/AppFixture.h"
#include "support/ReplacedFile.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "text/Windows1252.h"

#include <QDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::contentOf;

const QString kPlaceholder = QStringLiteral("/var/tmp/wayquill/PlaceHolder.jpg");

// The three waypoints of the golden files: an address with phones and a proximity alert, a
// description without an address, and a numeric name with a speed alert, a fax and a link.
WaypointRecord pub()
{
    WaypointRecord r = test::waypoint("Pub", "51.280000", "1.080000", "12.00");
    r.Description = "Real ale & food";
    r.Symbol = "Bar";
    r.StreetAddress1 = "1 High Street";
    r.StreetAddress2 = "Burgate";
    r.City = "Canterbury";
    r.State = "Kent";
    r.Country = "UK";
    r.PostalCode = "CT1 1AA";
    r.Phone = "01227 123456";
    r.Phone2 = "07700 900123";
    r.Email = "pub@example.org";
    r.Proximity = "400.0";
    return r;
}

WaypointRecord station()
{
    // The en dash and the é both exist in Windows-1252, so they need no character reference, while
    // the angle brackets are markup to XML.
    WaypointRecord r = test::waypoint("Station", "51.274000", "1.075000", "9.50");
    r.Description = QString::fromUtf8("Trains to <b>London</b> – café");
    return r;
}

WaypointRecord numbered()
{
    // The elevation is empty, and both coordinates are negative, which makes this waypoint supply
    // the minimum of the bounds.
    WaypointRecord r = test::waypoint("#123", "-33.865000", "-0.127500", "");
    r.Symbol = "Restaurant";
    r.Fax = "555 0199";
    r.Link = "/srv/My Pictures/a.jpg";
    r.Speed = "30";
    return r;
}

// What a device that would show a description without an address on its first page says of the
// first such waypoint, named as it is written.
QString descriptionCaution(const QString& writtenName)
{
    return "Caution-You have a Waypoint (" + writtenName + ") that\r\n"
           "contains a description and no address\r\n"
           "Since the 'Force Description to Page 2' option is not enabled,\r\n"
           "this will probably be displayed on Page 1 instead.\r\n\r\n"
           "There may be others, but no further warnings will be given.";
}

class GpxWriterTest : public test::AppTest<HeadlessDocumentView>, protected test::ReplacedFile {
protected:
    // The base classes are built before this body runs, so target already has its value when it is
    // copied into the document.
    GpxWriterTest() : ReplacedFile(QStringLiteral("Cafes.gpx"))
    {
        app.document.FileName = target;
        app.placeholderImagePath = kPlaceholder;
        // A fixed time makes the output repeatable, which the byte comparison with the golden
        // files depends on.
        app.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC); };
    }

    // A failed ASSERT here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void add(const WaypointRecord& r)
    {
        ASSERT_EQ(app.store.append(r), WaypointStore::Result::Done);
    }

    void addGoldenDocument()
    {
        add(pub());
        add(station());
        add(numbered());
    }

    // Decodes the code page so that tests can compare with ordinary strings. Character references
    // stay as they are written; a test that cares about the exact bytes has to read the target
    // itself.
    QString writtenText() const { return fromWindows1252(contentOf(target)); }

    QStringList writtenLines() const { return writtenText().split(QStringLiteral("\r\n")); }

    // The line of the written file that starts with `start` after its indentation, or "".
    QString lineStarting(const QString& start) const
    {
        // The first match wins, so with several waypoints this gives the line of the first one
        // written. Trimming serves the search only: the line is returned with its indentation,
        // which callers compare too.
        for (const QString& line : writtenLines()) {
            if (line.trimmed().startsWith(start))
                return line;
        }
        return QString();
    }

    // The metadata's link line ends with ">", a waypoint's with "/>".
    QString waypointLinkLine() const
    {
        for (const QString& line : writtenLines()) {
            if (line.trimmed().startsWith("<link href=") && line.endsWith("\"/>"))
                return line;
        }
        return QString();
    }

    QString writtenTo(int count, const QString& device) const
    {
        // Only a count of 1 takes the singular, so an empty output reads "0 waypoints".
        return QString::number(count) + (count == 1 ? " waypoint" : " waypoints") + " written to "
            + target + "\r\n\r\n(Target Device: " + device + ")";
    }
};

struct GoldenCase {
    const char* file;
    qint16 device;
    bool padNames;
    bool descriptionOnPage2;
    bool duplicateDescription;
    const char* cautionName;   // the waypoint the description caution names, if it is shown
    const char* shortName;
};

// Station is the only waypoint with a description and no address, so only it can cause the
// caution. It does so in the three rows where the description is not forced to page 2, and where
// names are padded it appears as "Station." with the added point.
const GoldenCase kGoldenCases[] = {
    {"device0.gpx", 0, true, true, true, nullptr, "Plain Vanilla"},
    {"device1.gpx", 1, true, true, false, nullptr, "StreetPilot/Zümo (US/UK)"},
    {"device-1.gpx", -1, false, false, false, "Station", "StreetPilot/Zümo (Europe)"},
    {"device2.gpx", 2, true, true, false, nullptr, "Nüvi 3xx (US/UK)"},
    {"device-2.gpx", -2, false, true, true, nullptr, "Nüvi 3xx (Europe)"},
    {"device5.gpx", 5, true, true, false, nullptr, "Nüvi 6xx"},
    {"device-5.gpx", -5, false, false, false, "Station", "Nüvi 6xx"},
    {"device6.gpx", 6, true, false, false, "Station.", "Nüvi 2xx (US/UK)"},
    {"device-6.gpx", -6, false, true, false, nullptr, "Nüvi 2xx (Europe)"},
};

TEST_F(GpxWriterTest, WritesTheGoldenFileOfEveryDevice)
{
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        // Every row writes to the same target, so the store and the messages must be emptied or
        // the waypoints and texts of earlier rows would add up.
        app.store.clear();
        ui.messages.clear();
        addGoldenDocument();
        app.settings.TargetDevice = c.device;
        app.settings.PadWayPointNames = c.padNames;
        app.settings.DescriptionOnPage2 = c.descriptionOnPage2;
        app.settings.DuplicateDescription = c.duplicateDescription;
        // Copied before the write, to show afterwards that saving changed nothing in the
        // document's state.
        const DocumentState documentBefore = app.document;

        EXPECT_TRUE(WriteGPX(app));

        const QString golden = QStringLiteral(WAYQUILL_TEST_DATA "/formats/gpx/golden/") + c.file;
        // Raw bytes are compared, so line ends and encoding count as much as the text.
        EXPECT_EQ(contentOf(target), contentOf(golden));
        QStringList expected;
        // The caution, where there is one, comes before the final message; the list comparison
        // checks that order as well.
        if (c.cautionName)
            expected << descriptionCaution(QString::fromUtf8(c.cautionName));
        expected << writtenTo(3, QString::fromUtf8(c.shortName));
        EXPECT_EQ(ui.messageTexts(), expected);
        EXPECT_EQ(ui.lastMessage().icon, MessageIcon::Information);
        // The device steps work on copies: the store and the document stay as they were.
        EXPECT_TRUE(SameStored(app.store.at(1), pub()));
        // Positions in the store count from 1, so the waypoint added second is found at 2.
        EXPECT_TRUE(SameStored(app.store.at(2), station()));
        EXPECT_TRUE(SameStored(app.store.at(3), numbered()));
        EXPECT_EQ(app.document, documentBefore);
        EXPECT_EQ(ui.busyDepth, 0);
        // The maximum is not reset between rows: 1 means that the busy state was entered but never
        // nested in any of the writes so far.
        EXPECT_EQ(ui.busyMaxDepth, 1);
    }
}

TEST_F(GpxWriterTest, LeavingWaypointsOutNeedsConfirmationAndKeepsThemOutOfTheFile)
{
    add(pub());
    // Both coordinates lie beyond those of the other two waypoints, so the bounds checked below
    // would change if this one were counted.
    WaypointRecord hidden = test::waypoint("Hidden", "80.000000", "170.000000");
    hidden.Selected = false;
    add(hidden);
    add(numbered());
    const Message question{"Wayquill Editor", MessageIcon::Question, MessageButtons::YesNo,
                           "Caution: Some Waypoints are NOT selected for output - proceeding may "
                           "result in data loss.\r\n\r\n"
                           "Are you sure you wish to write this data to file?"};

    ui.answers = {Answer::No};
    EXPECT_FALSE(WriteGPX(app));
    EXPECT_EQ(ui.messages, std::vector<Message>{question});
    // The question comes before any work: after No the folder holds no file, not even a temporary
    // one, and the busy state was never entered.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(ui.busyMaxDepth, 0);

    ui.messages.clear();
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(WriteGPX(app));
    // The question is asked again on the second attempt, and the count covers the two selected
    // waypoints, not the three stored.
    EXPECT_EQ(ui.messageTexts(), QStringList({question.text, writtenTo(2, "Plain Vanilla")}));
    EXPECT_FALSE(writtenText().contains("Hidden"));
    // The maxima, 51.28 and 1.08, come from the pub and the minima, -33.865 and -0.1275, from the
    // numbered waypoint.
    EXPECT_EQ(lineStarting("<bounds"), "         <bounds maxlat=\"51.280000\" maxlon=\"1.080000\""
                                        " minlat=\"-33.865000\" minlon=\"-0.127500\"/>");
}

TEST_F(GpxWriterTest, NothingSelectedWritesOnlyTheMetadataWithoutBounds)
{
    WaypointRecord r = pub();
    r.Selected = false;
    add(r);

    EXPECT_TRUE(WriteGPX(app));

    const QString text = writtenText();
    // With no waypoint written there are no extremes to state, so the element is left out
    // altogether rather than filled with zeros.
    EXPECT_FALSE(text.contains("<bounds"));
    EXPECT_FALSE(text.contains("<wpt"));
    EXPECT_TRUE(text.endsWith("        <time>2024-03-05T07:08:09Z</time>\r\n"
                              "    </metadata>\r\n"
                              "\r\n"
                              "</gpx>\r\n"));
    EXPECT_EQ(ui.lastMessage().text, writtenTo(0, "Plain Vanilla"));
}

TEST_F(GpxWriterTest, FinalMessageCountsInTheSingularForOneWaypoint)
{
    add(pub());
    EXPECT_TRUE(WriteGPX(app));
    EXPECT_EQ(ui.lastMessage().text,
              "1 waypoint written to " + target + "\r\n\r\n(Target Device: Plain Vanilla)");
    // The store still holds the first waypoint, so this second write covers two.
    add(station());
    EXPECT_TRUE(WriteGPX(app));
    EXPECT_EQ(ui.lastMessage().text,
              "2 waypoints written to " + target + "\r\n\r\n(Target Device: Plain Vanilla)");
}

TEST_F(GpxWriterTest, NameLosesTheNumberMarkAndCarriesTheSpeedAlert)
{
    struct Case {
        QString name;
        QVariant speed;
        QString written;
    };
    // One leading number mark is dropped, unless it is the whole name: "##5" becomes "#5" but "#"
    // stays. A mark at the end is kept. A speed of "0" or an empty one adds nothing; others follow
    // an @, whether stored as text or as a number, so "#7" at 45 gives "7@45".
    const Case cases[] = {
        {"#123", "0", "123"},
        {"#", "0", "#"},
        {"##5", "0", "#5"},
        {"Cafe", "30", "Cafe@30"},
        {"Cafe#", "", "Cafe#"},
        {"#7", QVariant(45), "7@45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        app.store.clear();
        WaypointRecord r = test::waypoint(c.name);
        r.Speed = c.speed;
        add(r);
        ASSERT_TRUE(WriteGPX(app));
        EXPECT_EQ(lineStarting("<name>"), "        <name>" + c.written + "</name>");
    }
}

TEST_F(GpxWriterTest, CommaLocaleNumbersAreWrittenWithAPoint)
{
    // Has to match the comma in the texts below, since the stored numbers are in the user's
    // notation while the file needs a point.
    app.decimalSymbol = u',';
    WaypointRecord r = test::waypoint("Cafe", "51,500000", "-0,120000", "12,50");
    r.Proximity = "400,0";
    add(r);
    add(test::waypoint("Inn", "-1,250000", "3,000000"));

    ASSERT_TRUE(WriteGPX(app));

    // Each extreme is found on its own: the largest latitude is the Cafe's 51.5 and the largest
    // longitude the Inn's 3, so the corner belongs to neither waypoint.
    EXPECT_EQ(lineStarting("<bounds"), "         <bounds maxlat=\"51.500000\" maxlon=\"3.000000\""
                                        " minlat=\"-1.250000\" minlon=\"-0.120000\"/>");
    EXPECT_EQ(lineStarting("<wpt"), "    <wpt lat=\"51.500000\" lon=\"-0.120000\">");
    EXPECT_EQ(lineStarting("<ele>"), "        <ele>12.50</ele>");
    EXPECT_EQ(lineStarting("<gpxx:Proximity>"),
              "                <gpxx:Proximity>400.0</gpxx:Proximity>");
}

TEST_F(GpxWriterTest, LinksBecomeFileUrlsBareNamesOrStayWebAddresses)
{
    // An empty file is enough, as only its presence matters. It is why the simple link to a.jpg
    // below shrinks to the bare name while b.jpg, which is not in this folder, keeps its full URL.
    test::writeFile(folder.filePath("a.jpg"), {});
    struct Case {
        bool simpleLinks;
        QString link;
        QString href;
    };
    const Case cases[] = {
        {false, "/srv/My Pictures/a.jpg", "file:///srv/My%20Pictures/a.jpg"},
        {false, "/srv/pics/../a.jpg", "file:///srv/a.jpg"},
        {false, "photos/a.jpg", "file://" + QDir::currentPath().replace(' ', "%20") + "/photos/a.jpg"},
        {false, "C:\\My Pictures\\a.jpg", "file://C:\\My%20Pictures\\a.jpg"},
        {false, "https://example.org/a b?x=1&y=\"2\"", "https://example.org/a b?x=1&amp;y=&quot;2&quot;"},
        {false, "mailto:pub@example.org", "mailto:pub@example.org"},
        {false, "www.uferlos-festival.de", "www.uferlos-festival.de"},
        {false, "WWW.Example.org/a%20b", "WWW.Example.org/a%20b"},
        {true, "/elsewhere/Pictures/a.jpg", "a.jpg"},
        {true, "/elsewhere/Pictures/b.jpg", "file:///elsewhere/Pictures/b.jpg"},
        {true, "a.jpg", "a.jpg"},
        {true, "/elsewhere/My Pictures/", "file:///elsewhere/My%20Pictures/"},
        {true, "http://example.org/a.jpg", "http://example.org/a.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // waypointLinkLine returns the first match, so a waypoint left from the row before would
        // hide this one.
        app.store.clear();
        app.settings.WriteSimpleLinks = c.simpleLinks;
        WaypointRecord r = test::waypoint("Cafe");
        r.Link = c.link;
        add(r);
        ASSERT_TRUE(WriteGPX(app));
        EXPECT_EQ(waypointLinkLine(), "        <link href=\"" + c.href + "\"/>");
    }
}

TEST_F(GpxWriterTest, DescriptionCautionNamesTheFirstWaypointOncePerWrite)
{
    app.settings.TargetDevice = 1;
    app.settings.PadWayPointNames = true;
    app.settings.DescriptionOnPage2 = false;
    WaypointRecord inn = test::waypoint("Inn");
    inn.Description = "Rooms";
    inn.Speed = "20";
    add(inn);
    // Mill meets the same conditions as Inn, so only the limit of one caution per write keeps it
    // out of the messages.
    WaypointRecord mill = test::waypoint("Mill");
    mill.Description = "Flour";
    add(mill);
    // The caution quotes the name as written: padding adds the point first and the speed alert
    // follows it, giving "Inn.@20".
    const QStringList once = {descriptionCaution("Inn.@20"),
                              writtenTo(2, "StreetPilot/Zümo (US/UK)")};

    ASSERT_TRUE(WriteGPX(app));
    EXPECT_EQ(ui.messageTexts(), once);
    // Cleared so that the second write is judged alone. It has to caution again, which shows that
    // the limit does not carry over from one write to the next.
    ui.messages.clear();
    ASSERT_TRUE(WriteGPX(app));
    EXPECT_EQ(ui.messageTexts(), once);
}

TEST_F(GpxWriterTest, CapacityNoteFollowsTheSelectionSizeWhenADeviceIsNamed)
{
    const QString fifty = "Only the 50 nearest waypoints are displayed on the Custom POI\r\n"
                          "screen, although the rest will be present and functional.\r\n"
                          "You can use the \"Spell\" option to display them.";
    const QString fiveHundred =
        "Currently only 500 waypoints are accessible in \"Favourites\"\r\n"
        "Additionally, only the 50 nearest waypoints are displayed on the \r\n"
        "Custom POI screen, although the rest will be present and functional.\r\n"
        "You can use the \"Spell\" option to display them.";
    struct Case {
        qint16 device;
        int count;
        QString note;
    };
    // The counts sit on both sides of each limit: 50 gives no note and 51 the first, 500 still
    // gives the first and 501 the second. Device 0 gets none even at 501.
    const Case cases[] = {
        {1, 50, {}}, {-6, 51, fifty}, {2, 500, fifty}, {5, 501, fiveHundred}, {0, 501, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        app.store.clear();
        ui.messages.clear();
        app.settings.TargetDevice = c.device;
        for (int i = 0; i < c.count; ++i)
            add(test::waypoint(QStringLiteral("Waypoint %1").arg(i)));
        ASSERT_TRUE(WriteGPX(app));
        QStringList expected;
        if (!c.note.isEmpty())
            expected << c.note;
        // The note is expected ahead of the final message, and the final message alone where no
        // note applies.
        expected << writtenTo(c.count, deviceShortName(c.device));
        EXPECT_EQ(ui.messageTexts(), expected);
        if (!c.note.isEmpty()) {
            EXPECT_EQ(ui.messages.front().icon, MessageIcon::Information);
        }
    }
}

TEST_F(GpxWriterTest, EveryTimeLineCarriesTheOneUtcTimeOfTheWrite)
{
    int calls = 0;
    // The clock runs one hour behind UTC, so 23:30 on 31 December is 00:30 on 1 January 2025 in
    // UTC. A writer that skipped the conversion would get the hour, the day and the year wrong.
    app.clock = [&calls] {
        ++calls;
        return QDateTime(QDate(2024, 12, 31), QTime(23, 30, 0), Qt::OffsetFromUTC, -3600);
    };
    addGoldenDocument();

    ASSERT_TRUE(WriteGPX(app));

    // One reading serves the whole write; reading the clock for each waypoint could give one file
    // differing times.
    EXPECT_EQ(calls, 1);
    // One time line belongs to the metadata and one to each of the three waypoints.
    EXPECT_EQ(writtenText().count("<time>2025-01-01T00:30:00Z</time>"), 4);
}

TEST_F(GpxWriterTest, TextsXmlForbidsAreLeftOut)
{
    WaypointRecord r = test::waypoint(QStringLiteral("Bad") + QChar(0x01) + QStringLiteral("Name"));
    // The tab is among the few control characters XML allows and must survive. U+FFFF is
    // forbidden, and U+D800 is half of a surrogate pair with no partner, so it stands for no
    // character.
    r.Description = QStringLiteral("Tab\tkept") + QChar(0xFFFF) + QChar(0xD800);
    r.City = QStringLiteral("Bell") + QChar(0x07);
    add(r);

    ASSERT_TRUE(WriteGPX(app));

    EXPECT_EQ(lineStarting("<name>"), "        <name>BadName</name>");
    EXPECT_EQ(lineStarting("<desc>"), "        <desc>Tab\tkept</desc>");
    EXPECT_EQ(lineStarting("<gpxx:City>"), "                    <gpxx:City>Bell</gpxx:City>");
}

// The file stays Windows-1252; what the code page lacks is written as references, a letter
// typed decomposed as the code page's own byte. A link names its file or page character for
// character, so it is not composed.
TEST_F(GpxWriterTest, LettersTheCodePageLacksBecomeReferences)
{
    // The u and the combining U+0308 compose to ü, which the code page has as byte FC. The
    // Cyrillic letters have no byte there and become decimal references, U+041C for instance
    // &#1052;.
    WaypointRecord munich = test::waypoint(QString::fromUtf16(u"Mu\u0308nchen \u041C\u0438\u0440"));
    // The emoji takes two UTF-16 units but has to give the single reference &#128512;, not one for
    // each unit.
    munich.Description = QString::fromUtf16(u"\u0141\u00F3d\u017A \U0001F600 & co");
    munich.City = QString::fromUtf16(u"\u6771\u4EAC");
    // Here the same u and U+0308 must stay apart, the mark written as &#776;, because a composed
    // name could point to a different file.
    munich.Link = QString::fromUtf16(u"/srv/Zdj\u0119cia/u\u0308.jpg");
    add(munich);
    WaypointRecord web = test::waypoint("Web");
    web.Link = QString::fromUtf16(u"https://ru.example.org/\u041C\u0438\u0440?q=\"1\"");
    add(web);

    ASSERT_TRUE(WriteGPX(app));

    // Read undecoded, as this test is about which byte or reference each letter becomes.
    const QByteArray bytes = contentOf(target);
    for (const QByteArray& line : {
             QByteArray("        <name>M\xFCnchen &#1052;&#1080;&#1088;</name>\r\n"),
             QByteArray("        <desc>&#321;\xF3" "d&#378; &#128512; &amp; co</desc>\r\n"),
             QByteArray("                    <gpxx:City>&#26481;&#20140;</gpxx:City>\r\n"),
             QByteArray("        <link href=\"file:///srv/Zdj&#281;cia/u&#776;.jpg\"/>\r\n"),
             QByteArray("        <link href=\"https://ru.example.org/&#1052;&#1080;&#1088;?q=&quot;1&quot;\"/>\r\n"),
         })
        EXPECT_TRUE(bytes.contains(line)) << line.toStdString();
}

} // namespace
} // namespace wq
