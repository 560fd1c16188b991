/*
 * Checks the bytes the KML writer produces: whole files against golden ones, photo styles, the
 * escaping of texts and the file's standing against the KML schema. The fixture's add keeps the
 * document's counts in step with the store, and write exports to one target file and returns its
 * content. Where the reading of a text matters, an XML parser takes the file apart again, so a
 * test can hold both the exact Windows-1252 bytes and what a reader gets from them.
 */
#include "formats/kml/KmlWriter.h"
#include "support/AppFixture.h"
#include "support/ReplacedFile.h"
#include "support/SchemaCheck.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "text/Windows1252.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::contentOf;

// At the elevation written as the sample waypoints' comma locale has it, unless given.
WaypointRecord waypoint(const QString& name, const QString& lat, const QString& lon,
                        const QString& elevation = QStringLiteral("0,00"))
{
    return test::waypoint(name, lat, lon, elevation);
}

// The texts of one child element of every placemark, in file order, as a KML reader sees them.
QStringList placemarkTexts(const QByteArray& kml, const QString& element)
{
    QXmlStreamReader xml(kml);
    // Names of the elements around the current position, innermost last, so that only direct
    // children of a placemark match and not, say, a name belonging to the document.
    QStringList open;
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText moves on past the end of the element, so a match is neither pushed nor
        // popped. It raises an error if the element has children.
        if (xml.isStartElement() && xml.name() == element && open.endsWith("Placemark"))
            texts << xml.readElementText().trimmed();
        else if (xml.isStartElement())
            open << xml.name().toString();
        else if (xml.isEndElement())
            open.removeLast();
    }
    // The loop also ends at a parse error, so without this check a broken file would pass as a
    // short list.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    return texts;
}

class KmlWriterTest : public test::AppTest<>, protected test::ReplacedFile {
protected:
    KmlWriterTest() : ReplacedFile(QStringLiteral("Out.kml")) {}

    void add(const WaypointRecord& record)
    {
        ASSERT_EQ(app.store.append(record), WaypointStore::Result::Done);
        app.document.Loaded = true;
        ++app.document.WaypointCount;
        if (record.Selected)
            ++app.document.SelectedCount;
    }

    QByteArray write(bool decorated)
    {
        EXPECT_TRUE(WriteKML(app, target, decorated));
        return contentOf(target);
    }

    // Five waypoints that between them reach every branch of the placemark layout; the third
    // is not selected, so the numbers of the others keep a gap.
    void addSampleWaypoints()
    {
        // The coordinates below are written with a comma, so the decimal symbol has to agree with
        // them.
        app.decimalSymbol = u',';
        // Has every address and telephone line, a description with a line break and the euro sign,
        // and a .JPG link in capitals.
        WaypointRecord fish = waypoint("Fish & Chips", "51,507200", "-0,127600");
        fish.StreetAddress1 = "1 High Street";
        fish.StreetAddress2 = "Flat 2";
        fish.City = "London";
        fish.State = "Greater London";
        fish.Country = "UK";
        fish.PostalCode = "SW1A 1AA";
        fish.Phone = "020 7946 0000";
        fish.Phone2 = "020 7946 0001";
        fish.Fax = "020 7946 0002";
        fish.Email = "fish@example.org";
        fish.Description = QStringLiteral("Best chips in town.\r\nOpen daily, cod \u20AC5");
        fish.Link = "/srv/Photos/Cafe 1.JPG";
        add(fish);

        // An e-mail alone, without address or phone, and a .jpeg link, which is not taken for a
        // photo.
        WaypointRecord tower = waypoint("#123", "48,858400", "2,294500", "35,50");
        tower.Email = "only@example.org";
        tower.Link = "/srv/Photos/tower.jpeg";
        add(tower);

        WaypointRecord gem = waypoint("Hidden Gem", "48,800000", "2,300000");
        gem.Selected = false;
        gem.City = "Paris";
        // Would get a photo style if the selection were ignored.
        gem.Link = "/srv/Photos/gem.JPG";
        add(gem);

        // No address lines at all, a name of a single #, and a negative elevation.
        WaypointRecord opera = waypoint("#", "-33,856800", "151,215300", "-2,25");
        opera.Description = QStringLiteral("Caf\u00E9 on the steps");
        opera.Link = "/srv/Photos/opera.jpg";
        add(opera);

        // Part of an address, one phone number and a link that is no JPEG.
        WaypointRecord station = waypoint("Station", "40,750600", "-73,993500");
        station.City = "New York";
        station.Country = "USA";
        station.Phone = "+1 212 555 0100";
        station.Link = "/srv/Photos/map.png";
        add(station);
    }
};

} // namespace

TEST_F(KmlWriterTest, WritesTheGoldenFilesInBothModes)
{
    addSampleWaypoints();
    for (const bool decorated : {false, true}) {
        SCOPED_TRACE(decorated ? "decorated" : "plain");
        const QString golden = QStringLiteral(WAYQUILL_TEST_DATA "/formats/kml/golden/")
            + (decorated ? "decorated.kml" : "plain.kml");
        const QByteArray written = write(decorated);
        EXPECT_EQ(written, contentOf(golden));
        if (!decorated) {
            EXPECT_FALSE(written.contains("msn_"));
            EXPECT_FALSE(written.contains("JPEG_"));
            EXPECT_FALSE(written.contains("<font"));
        }
    }
    // Five were added and one is not selected, so the report says 4.
    EXPECT_EQ(ui.lastMessage(),
              (Message{"Wayquill Editor", MessageIcon::Information, MessageButtons::Ok,
                       "4 waypoints written to " + target}));
    EXPECT_EQ(ui.busyDepth, 0);
    // A depth of 1 at most shows that the first write ended its busy state before the second
    // began.
    EXPECT_EQ(ui.busyMaxDepth, 1);
}

TEST_F(KmlWriterTest, PhotoStylesKeepTheStorePositionsOfTheirWaypoints)
{
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        WaypointRecord r = waypoint(name, "1.000000", "2.000000");
        r.Link = QStringLiteral("/srv/%1.JPG").arg(name);
        r.Selected = QLatin1String(name) != QLatin1String("C");
        add(r);
    }
    const QByteArray kml = write(true);

    // The ids are positions in the store, not running numbers of the written placemarks: C is
    // skipped and leaves a gap at 3. The filter drops style references that are not photos.
    EXPECT_EQ(placemarkTexts(kml, "styleUrl").filter("msn_"),
              (QStringList{"#msn_1", "#msn_2", "#msn_4", "#msn_5"}));
    EXPECT_TRUE(kml.contains("<Style id=\"normalJPEG_4\">"));
    EXPECT_FALSE(kml.contains("JPEG_3"));
    EXPECT_EQ(ui.lastMessage().text, "4 waypoints written to " + target);
}

TEST_F(KmlWriterTest, OnlyJpegLinksBecomePlacemarkIcons)
{
    const QString here = QDir::currentPath();
    // An ending of .jpg makes a photo, in capitals, small letters or both; .jpeg and a name
    // without the dot do not. A relative path is made absolute and tidied, so pics/../pics/a.jpg
    // ends in /pics/a.jpg under the current folder, while web addresses, with or without a scheme,
    // stay as written.
    const struct {
        QString link;
        QString href;   // empty: no photo style, "#waypoint"
    } cases[] = {
        {"/srv/My Photos/Cafe 1.JPG", "/srv/My Photos/Cafe 1.JPG"},
        {"pics/../pics/a.jpg", here + "/pics/a.jpg"},
        {"http://example.org/p/a.Jpg", "http://example.org/p/a.Jpg"},
        {"WWW.example.org/My Photos/a.jpg", "WWW.example.org/My Photos/a.jpg"},
        {"/srv/Fish & Chips.jpg", "/srv/Fish &amp; Chips.jpg"},
        {"/srv/a.jpeg", ""},
        {"/srv/a.png", ""},
        {"/srv/JPG", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        app.store.clear();
        // add counts up from here, so the number has to go back to 0 along with the store.
        app.document.SelectedCount = 0;
        WaypointRecord r = waypoint("Cafe", "1.000000", "2.000000");
        r.Link = c.link;
        add(r);
        const QByteArray kml = write(true);
        if (c.href.isEmpty()) {
            EXPECT_FALSE(kml.contains("msn_"));
            EXPECT_EQ(placemarkTexts(kml, "styleUrl").last(), "#waypoint");
        } else {
            EXPECT_EQ(placemarkTexts(kml, "styleUrl").last(), "#msn_1");
            const QByteArray href = "<href>" + toWindows1252Xml(c.href) + "</href>";
            EXPECT_EQ(kml.count("           " + href + "\r\n"), 2) << kml.toStdString();
        }
    }
}

// A "]]>" inside a text would close its CDATA section early and spoil the whole file.
TEST_F(KmlWriterTest, CdataTextsReadBackUnchanged)
{
    WaypointRecord r = waypoint("Brackets", "1.000000", "2.000000");
    // The end mark stands in the middle and at the end of the description, makes up the whole
    // street, and follows an extra bracket in the phone, so splitting has to work at each of these
    // places.
    r.Description = "a[[x]]>b]]>";
    r.StreetAddress1 = "]]>";
    r.Phone = "1]]]>2";
    add(r);
    const QByteArray kml = write(false);

    EXPECT_EQ(placemarkTexts(kml, "description"), QStringList{"a[[x]]>b]]>"});
    // The file has CR LF, which an XML parser hands on as LF.
    EXPECT_EQ(placemarkTexts(kml, "address"),
              QStringList{"]]><br>\n       Phone: 1]]]>2<br>\n       <br>"});
}

// The file stays Windows-1252. A reference means nothing inside CDATA, so the section is closed
// around each run of characters the code page lacks; a decomposed letter is the code page's own.
TEST_F(KmlWriterTest, LettersTheCodePageLacksBecomeReferencesOutsideCdata)
{
    const QString description = QString::fromUtf16(u"\u041C\u0438\u0440 ]]> \U0001F600 ok");
    const QString phone = QString::fromUtf16(u"]]\u0416>");
    WaypointRecord r = waypoint(QString::fromUtf16(u"Mu\u0308nchen \u6771\u4EAC"), "1.000000", "2.000000");
    r.Description = description;
    r.Phone = phone;
    add(r);
    const QByteArray kml = write(false);

    // In the description the end mark is shared by two sections, the first ending in ]] and the
    // next beginning with >; in the phone the reference already parts them. The emoji U+1F600
    // becomes the single reference 128512 instead of two surrogates, and u with a combining
    // diaeresis becomes the one byte FC.
    for (const QByteArray& line : {
             QByteArray("       <name>M\xFCnchen &#26481;&#20140;</name>\r\n"),
             QByteArray("\r\n]]>&#1052;&#1080;&#1088;<![CDATA[ ]]]]><![CDATA[> ]]>&#128512;<![CDATA[ ok\r\n"),
             QByteArray("       Phone: ]]]]>&#1046;<![CDATA[><br>\r\n"),
         })
        EXPECT_TRUE(kml.contains(line)) << line.toStdString();
    EXPECT_EQ(placemarkTexts(kml, "name"), QStringList{QString::fromUtf16(u"M\u00FCnchen \u6771\u4EAC")});
    EXPECT_EQ(placemarkTexts(kml, "description"), QStringList{description});
    EXPECT_EQ(placemarkTexts(kml, "address"), QStringList{"Phone: " + phone + "<br>\n       <br>"});
}

TEST_F(KmlWriterTest, LeavesOutCharactersXmlForbids)
{
    // XML 1.0 allows none of these control characters, nor U+FFFE, not even as references, so they
    // have to be dropped for the file to parse.
    WaypointRecord r = waypoint(QStringLiteral("A\u0001B & C"), "1.000000", "2.000000");
    r.Description = QStringLiteral("line\u000B one\uFFFE");
    r.City = QStringLiteral("\u0007");
    r.Email = QStringLiteral("e@x\u001F.org");
    add(r);
    const QByteArray kml = write(false);

    EXPECT_EQ(placemarkTexts(kml, "name"), QStringList{"AB & C"});
    EXPECT_EQ(placemarkTexts(kml, "description"), QStringList{"line one"});
    // The city held nothing but a forbidden character, so no address line is written for it.
    EXPECT_EQ(placemarkTexts(kml, "address"), QStringList{"Email: e@x.org<br>\n       <br>"});
}

// The schema rejects two things the layout prescribes: the style and the style map share the
// id "waypoint", and a placemark's address follows its Snippet. Everything else must pass.
TEST_F(KmlWriterTest, WrittenFileMeetsTheKmlSchemaApartFromTheLayoutsOwnDepartures)
{
    addSampleWaypoints();
    // The decorated layout is the one checked, since it has the photo styles as well.
    write(true);
    const QStringList complaints =
        test::schemaComplaints(test::kKmlSchema, {target}).split('\n', Qt::SkipEmptyParts);

    // Used twice: as a complaint to pass over, and below as proof that the validator really
    // applied the schema, since silence could also mean that it never ran.
    const QString duplicateId =
        "StyleMap', attribute 'id': 'waypoint' is not a valid value of the atomic type 'xs:ID'";
    // The last alternative lets the validator's closing verdict through, which follows from the
    // known complaints.
    const QRegularExpression known(
        QRegularExpression::escape(duplicateId)
        + "|Element '\\{http://earth.google.com/kml/2.1\\}address': This element is not expected"
        "|fails to validate");
    QStringList unexpected;
    for (const QString& line : complaints) {
        if (!known.match(line).hasMatch())
            unexpected << line;
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('\n').toStdString();
    EXPECT_TRUE(complaints.join('\n').contains(duplicateId)) << "the schema was not applied";
}

} // namespace wq
