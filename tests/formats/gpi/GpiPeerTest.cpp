// Files this program writes must read back in GPSBabel, and files GPSBabel writes must read here.
#include "GpiTestFiles.h"
#include "app/GpiCollectionExport.h"
#include "context/Settings.h"
#include "formats/csv/CsvReader.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/kml/KmlReader.h"
#include "support/AppFixture.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "text/NumberText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Both parts are string literals joined at compile time, so the macro has to expand to a literal,
// not to a variable.
const QString kSamples = QStringLiteral(WAYQUILL_TEST_DATA "/../samples");

// GPSBabel's output for these arguments; fails the test when it does not run cleanly.
QByteArray gpsbabel(const QStringList& arguments)
{
    // A failed run is recorded but not fatal: whatever output there was is still returned, and the
    // caller goes on with it.
    QProcess process;
    process.start(QStringLiteral("gpsbabel"), arguments);
    // Waits at most a minute. This is also false when the program could not be started, so a
    // missing or hanging gpsbabel ends up in the check below.
    const bool finished = process.waitForFinished(60000);
    // The exit status and code mean something only once the process has finished, hence the order
    // of the three conditions. The error output is read only when the check fails.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << "gpsbabel " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The rows of a CSV text with a header row, by column name. Quoted fields may hold commas and
// doubled quotes.
QList<QMap<QString, QString>> csvRows(const QString& text)
{
    // A small state machine over the characters: field collects the current cell, row the current
    // line, and quoted tells whether commas and line breaks are plain text. A row is stored when
    // its line feed is reached, so a last line without one is left out.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote and the extra step of i skips
            // the second. The cell "a ""b""" with its outer quotes becomes a "b".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            // The quote itself is not added to the field, and it may open in the middle of a cell:
            // ab"c,d" reads as abc,d.
            quoted = true;
        } else if (c == u',') {
            // The exchange hands over the cell and leaves field empty for the next one, so a,,b
            // gives three cells with an empty one in the middle.
            row << std::exchange(field, {});
        } else if (c == u'\n') {
            // The last cell of a line has no comma after it and must be added here. Line breaks
            // inside quotes do not get this far, so a description of several lines stays one cell.
            row << std::exchange(field, {});
            rows << std::exchange(row, {});
        } else if (c != u'\r') {
            // A carriage return outside quotes is dropped, so lines ending in CR LF leave no stray
            // character in their last cell.
            field += c;
        }
    }
    // Row 0 holds the column names and gives no record. With empty text the loop does not run, so
    // rows[0] is not touched and the result is empty.
    QList<QMap<QString, QString>> records;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QMap<QString, QString> record;
        // A row shorter than the header simply lacks the later columns, and cells beyond the
        // header are ignored. Looking up a missing column with value() gives an empty string.
        for (qsizetype f = 0; f < rows[0].size() && f < rows[r].size(); ++f)
            record[rows[0][f]] = rows[r][f];
        records << record;
    }
    return records;
}

// Compares fields by value rather than by spelling, so that 250.0 and 250 count as equal.
double number(const QVariant& field)
{
    return leadingNumber(variantText(field));
}

// Fixture for the exchange with GPSBabel. GoogleTest builds a new object for each test, so each
// one has its own temporary folder, which is deleted with it. Loops inside one test do share the
// folder and the store, which is why the helpers and loops clear the store between rounds.
class GpiPeerTest : public test::AppTest<HeadlessDocumentView> {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so a machine without GPSBabel
        // reports skipped tests rather than failures.
        if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty())
            GTEST_SKIP() << "GPSBabel is not installed";
        // Speeds are compared in km/h, the unit in which they are exported here and in which
        // GPSBabel shows them.
        app.settings.MetricMode = true;
        app.settings.ForceSymbolToInformation = false;
    }

    // Loads one sample into an empty document and returns the result of its reader. The ending
    // picks the reader, in lower case as it stands; whatever is not .csv or .kml goes to the GPX
    // reader.
    bool readSample(const QString& path)
    {
        // Without this the waypoints of the previous sample would stay in the store and be
        // exported again with the next one.
        app.store.clear();
        app.document = DocumentState{};
        // The readers take their path from the document, so it has to be set after the reset
        // above, which wipes it.
        app.document.FileName = path;
        if (path.endsWith(".csv"))
            return OpenCSV(app);
        if (path.endsWith(".kml"))
            return OpenKML(app);
        return OpenGPX(app);
    }

    // Writes the store to a .gpi file in the temporary folder. The path is returned even if the
    // export failed; the failure is recorded here and the caller's later checks then fail too.
    QString exportStore(const QString& name)
    {
        const QString path = dir.filePath(name);
        GpiExportChoices choices;
        choices.category = "Peer";
        choices.speedUnit = SpeedUnit::KilometresPerHour;
        // An empty result means that nothing could be built. The && below then stops before output
        // is dereferenced.
        const std::optional<GpiOutput> output = buildGpiOutput(app, choices, path);
        EXPECT_TRUE(output && putGpiFile(app, path, *output, false)) << name.toStdString();
        return path;
    }

    // Copies the waypoints that an export is expected to contain, in store order. The tests pair
    // them with GPSBabel's rows by position, so this order has to match the order in the file. As
    // copies, they stay valid when the store is cleared.
    QList<WaypointRecord> selected() const
    {
        QList<WaypointRecord> records;
        app.store.forEach([&](const WaypointRecord& w) {
            if (w.Selected)
                records << w;
        });
        return records;
    }
};

// The name as GPSBabel shows it, without the number sign that this program puts before some names:
// #42 becomes 42. A name that is just # stays as it is, since nothing would be left of it.
QString shownName(const QString& name)
{
    return name.size() > 1 && name.startsWith('#') ? name.mid(1) : name;
}

// Trimming comes first, so that leading blank lines do not make the first section empty. "Opera
// House", CR LF, "Tours every hour" gives "Opera House".
QString firstLine(const QString& text)
{
    return text.trimmed().section(QRegularExpression("[\r\n]"), 0, 0).trimmed();
}

// Every sample, and a waypoint with every field, read back by GPSBabel.
TEST_F(GpiPeerTest, GpsbabelReadsEveryFieldWeWrite)
{
    // Takes whatever samples the folder holds, so a new sample file is covered without a change
    // here.
    QStringList sources = QDir(kSamples).entryList({"*.gpx", "*.csv", "*.kml"}, QDir::Files);
    sources << QString(); // the waypoint with every field
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        // No file in the listing can have an empty name, so it is free to mark the waypoint built
        // by hand.
        if (source.isEmpty()) {
            app.store.clear();
            WaypointRecord w = test::waypoint("Every Field", "-33.856780", "151.215290");
            // Two lines on purpose: the check below expects just the first one back.
            w.Description = "Opera House\r\nTours every hour";
            w.StreetAddress1 = "Bennelong Point";
            w.City = "Sydney";
            w.State = "NSW";
            w.Country = "Australia";
            w.PostalCode = "2000";
            w.Phone = "+61 2 9250 7111";
            w.Email = "info@example.org";
            w.Link = "https://example.org/opera";
            app.store.append(w);
        } else {
            // A sample that cannot be read ends the whole test, since the checks below would
            // otherwise run on an empty or partly filled store.
            ASSERT_TRUE(readSample(QDir(kSamples).filePath(source)));
        }
        const QString gpi = exportStore("peer.gpi");
        // The file name "-" sends the CSV to standard output, where the helper picks it up.
        const QList<QMap<QString, QString>> rows =
            csvRows(QString::fromUtf8(gpsbabel({"-i", "garmin_gpi", "-f", gpi, "-o", "unicsv", "-F", "-"})));
        const QList<WaypointRecord> written = selected();
        // Has to be fatal: the loop uses the row's index for written as well, and a different
        // count would pair the wrong waypoints or run past the end.
        ASSERT_EQ(rows.size(), written.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const WaypointRecord& w = written[i];
            const QMap<QString, QString>& row = rows[i];
            SCOPED_TRACE(w.Name.toStdString());
            QString name = row.value("Name");
            // With a speed, the name ends in @ and the number; section() drops the part after the
            // last @, so Tower@30 becomes Tower. Without a speed nothing is cut, because an @ is
            // then part of the name itself, as in Shop@Work.
            if (number(w.Speed) != 0)
                name = name.section('@', 0, -2);
            EXPECT_EQ(name, shownName(w.Name));
            // 1e-5 degrees is about one metre of latitude, which leaves room for rounding to the
            // file's units and to decimal text.
            EXPECT_NEAR(row.value("Latitude").toDouble(), number(w.Latitude), 1e-5);
            EXPECT_NEAR(row.value("Longitude").toDouble(), number(w.Longitude), 1e-5);
            // A waypoint without a description is not checked for one. The fields further down are
            // compared even when empty, and a column missing from the output then counts as empty.
            if (!w.Description.isEmpty())
                EXPECT_EQ(row.value("Description"), firstLine(w.Description));
            // The filter keeps lines with at least one character, so an empty second line leaves
            // no trailing comma: "12 Burgate" and "" give "12 Burgate", while "12 Burgate" and
            // "Old Town" give "12 Burgate, Old Town".
            const QString street = QStringList{w.StreetAddress1, w.StreetAddress2}.filter(QRegularExpression(".")).join(", ");
            EXPECT_EQ(row.value("Address"), street);
            EXPECT_EQ(row.value("City"), w.City);
            EXPECT_EQ(row.value("State"), w.State);
            EXPECT_EQ(row.value("Country"), w.Country);
            EXPECT_EQ(row.value("PostalCode"), w.PostalCode);
            EXPECT_EQ(row.value("Phone"), w.Phone);
            EXPECT_EQ(row.value("Email"), w.Email);
            // A link that does not start with http, such as the path of a local picture, is
            // expected to be left out of the file.
            EXPECT_EQ(row.value("URL"), w.Link.startsWith("http") ? w.Link : QString());
        }
    }
}

TEST_F(GpiPeerTest, GpsbabelGivesBackProximitiesAndShowsSpeeds)
{
    // Proximity and speed for four points: distance alone, both, speed alone, and both with a
    // large distance. Zero stands for no alert. 32000 still fits in sixteen bits, even signed ones
    // (up to 32767).
    const std::vector<std::pair<QString, QString>> alerts = {
        {"250.0", "0"}, {"400.0", "50"}, {"0.0", "30"}, {"32000.0", "120"}};
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        // The index goes into both the name and the latitude, giving Alert 0 at 50 degrees up to
        // Alert 3 at 53, so the points are distinct.
        WaypointRecord w = test::waypoint(QStringLiteral("Alert %1").arg(i), QStringLiteral("5%1.000000").arg(i), "1.000000");
        w.Proximity = alerts[i].first;
        w.Speed = alerts[i].second;
        app.store.append(w);
    }
    const QString gpi = exportStore("alerts.gpi");
    // The proximity is a Garmin extension element, so the output needs GPX 1.1 and the option that
    // writes these extensions.
    const QString gpx = QString::fromUtf8(
        gpsbabel({"-i", "garmin_gpi", "-f", gpi, "-o", "gpx,gpxver=1.1,garminextensions", "-F", "-"}));
    for (const auto& [proximity, speed] : alerts) {
        // The number is spelled with nine decimals to match the output text exactly: 250.0 is
        // looked for as 250.000000000. Points with distance zero are not looked up.
        if (number(proximity) != 0)
            EXPECT_TRUE(gpx.contains("<gpxx:Proximity>" + QString::number(number(proximity), 'f', 9) + "</gpxx:Proximity>"))
                << proximity.toStdString() << "\n" << gpx.toStdString();
    }
    // GPSBabel appends the speed in km/h to the name.
    EXPECT_TRUE(gpx.contains("<name>Alert 0</name>"));
    // The search text includes the closing tag, so a longer number such as 500 would not pass as
    // 50, and Alert 0 above is shown to have no suffix at all.
    EXPECT_TRUE(gpx.contains("<name>Alert 1@50</name>"));
    EXPECT_TRUE(gpx.contains("<name>Alert 2@30</name>"));
    EXPECT_TRUE(gpx.contains("<name>Alert 3@120</name>"));
}

// A GPX file in UTF-8 with texts that need other code pages than Windows-1252.
QByteArray internationalGpx()
{
    // A hex escape runs on until the first character that is not a hex digit. Here another
    // backslash or a < ends it; a letter from a to f straight after an escape would be swallowed.
    // Just the first point has a comment, and the test below looks for it under the first expected
    // name.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"test\">\n"
           "<wpt lat=\"55.751244\" lon=\"37.618423\"><name>\xd0\x9a\xd1\x80\xd0\xb5\xd0\xbc\xd0\xbb\xd1\x8c</name>"
           "<cmt>\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0</cmt></wpt>\n"
           "<wpt lat=\"59.938630\" lon=\"30.314130\"><name>\xd0\x9d\xd0\xb5\xd0\xb2\xd0\xb0</name></wpt>\n"
           "</gpx>\n";
}

TEST_F(GpiPeerTest, WeReadWhatGpsbabelWrites)
{
    // One conversion by GPSBabel. The options hold the output format with its settings. Empty
    // names mean that the result is compared field by field with the sample as this program reads
    // it.
    struct Case {
        QString source;
        QString options;
        QStringList names;
    };
    const QString international = test::writeFile(dir.filePath("international.gpx"), internationalGpx());
    const QString plain = QDir(kSamples).filePath("plain.gpx");
    const Case cases[] = {
        {plain, "garmin_gpi", {}},
        {plain, "garmin_gpi,alerts=1,category=Kent", {}},
        {international, "garmin_gpi,writecodec=windows-1251", {"\u041a\u0440\u0435\u043c\u043b\u044c", "\u041d\u0435\u0432\u0430"}},
        {international, "garmin_gpi,writecodec=utf8", {"\u041a\u0440\u0435\u043c\u043b\u044c", "\u041d\u0435\u0432\u0430"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString());
        const QString gpi = dir.filePath("gpsbabel.gpi");
        // All cases write to the same path, and a failed run does not stop the test. Removing the
        // old file keeps the reader from being given the result of the case before.
        QFile::remove(gpi);
        gpsbabel({"-i", "gpx", "-f", c.source, "-o", c.options, "-F", gpi});
        app.store.clear();
        app.document = DocumentState{};
        app.document.FileName = gpi;
        ASSERT_TRUE(OpenGPI(app)) << ui.messageTexts().join('\n').toStdString();
        // GPSBabel sorts the points of each area by name.
        QStringList names = test::namesIn(app.store);
        // Both lists are sorted, so the check does not depend on the order in the file.
        names.sort();
        if (!c.names.isEmpty()) {
            QStringList expected = c.names;
            expected.sort();
            EXPECT_EQ(names, expected);
            EXPECT_EQ(app.store.find(c.names[0])->Description, "\u041c\u043e\u0441\u043a\u0432\u0430");
            continue;
        }
        // The store is shared by both readings, so they take turns: read the sample, copy its
        // waypoints, clear the store, then open the .gpi file again. The path must be set anew
        // because readSample replaced it with that of the sample.
        ASSERT_TRUE(readSample(plain));
        const QList<WaypointRecord> sample = selected();
        app.store.clear();
        app.document.FileName = gpi;
        ASSERT_TRUE(OpenGPI(app));
        for (const WaypointRecord& expected : sample) {
            // Looked up by name, as the order may differ from the sample's. A missing point ends
            // the test before the pointer is used.
            const WaypointRecord* read = app.store.find(expected.Name);
            ASSERT_NE(read, nullptr) << expected.Name.toStdString();
            EXPECT_NEAR(number(read->Latitude), number(expected.Latitude), 1e-5);
            EXPECT_NEAR(number(read->Longitude), number(expected.Longitude), 1e-5);
            EXPECT_EQ(read->Description, expected.Description);
            EXPECT_EQ(read->StreetAddress1, expected.StreetAddress1);
            EXPECT_EQ(read->City, expected.City);
            EXPECT_EQ(read->PostalCode, expected.PostalCode);
            // GPSBabel keeps the e-mail address of a Garmin GPX file as the phone number.
            EXPECT_EQ(read->Phone, expected.Phone.isEmpty() ? expected.Email : expected.Phone);
            // Distances are compared just for the case that asks GPSBabel to write alerts.
            if (c.options.contains("alerts"))
                EXPECT_EQ(number(read->Proximity), number(expected.Proximity));
            EXPECT_EQ(number(read->Speed), number(expected.Speed));
        }
    }
}

// A collection of three files, one with a picture for its icon, written as one file and read
// back here and by GPSBabel.
TEST_F(GpiPeerTest, ACollectionReadsBackWithItsCategoriesAndIcons)
{
    // The folder's name matters: it comes back below as the name of the group and of the proposed
    // file.
    QDir(dir.path()).mkpath("Kent");
    const QString folder = dir.filePath("Kent");
    // The Harbour Inn also occurs in Walks.kml at another place, which tests how equal names in
    // different categories are kept apart.
    test::writeFile(folder + "/Hotels.gpx",
                    "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
                    "creator=\"Other\" xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">"
                    "<wpt lat=\"51.279830\" lon=\"1.082650\"><name>Cathedral Lodge</name><cmt>Rooms</cmt>"
                    "<extensions><gpxx:WaypointExtension><gpxx:Address><gpxx:StreetAddress>12 Burgate</gpxx:StreetAddress>"
                    "<gpxx:City>Canterbury</gpxx:City><gpxx:PostalCode>CT1 2HL</gpxx:PostalCode></gpxx:Address>"
                    "<gpxx:PhoneNumber Category=\"Phone\">01227 555010</gpxx:PhoneNumber>"
                    "<gpxx:PhoneNumber Category=\"Fax\">01227 555011</gpxx:PhoneNumber>"
                    "</gpxx:WaypointExtension></extensions></wpt>"
                    "<wpt lat=\"51.126310\" lon=\"1.313570\"><name>Harbour Inn</name></wpt></gpx>");
    // Longitude comes first in both the CSV and the KML file. The text after the @ is read as a
    // speed, so the names become Speed Trap and Tower.
    test::writeFile(folder + "/cameras.csv", "1.5,52.1,\"Speed Trap@50\",\"A road\"\r\n-0.1,51.5,Tower@30\r\n");
    // Differs from cameras.csv in case and must still be found as its icon. The content need not
    // be a real bitmap, since the loader below does not open the file.
    test::writeFile(folder + "/CAMERAS.bmp", "a picture");
    test::writeFile(folder + "/Walks.kml",
                    "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Document>"
                    "<Placemark><name>Pier</name><Point><coordinates>-4.1,50.3,0</coordinates></Point></Placemark>"
                    "<Placemark><name>Harbour Inn</name><Point><coordinates>1.4,51.2,0</coordinates></Point></Placemark>"
                    "</Document></kml>");
    // Three by two pixels, so six entries, each an index into the palette of two colours.
    GpiBitmap camera;
    camera.width = 3;
    camera.height = 2;
    camera.palette = {GpiBitmap::kMagenta, 0x204080};
    camera.pixels = {0, 1, 0, 1, 1, 1};
    QStringList picturesRead;
    // Stands in for the real picture loader: it notes the path and returns the camera for whatever
    // it is asked.
    const GpiIconLoader loadIcon = [&](const QString& path) {
        picturesRead << path;
        return std::optional<GpiBitmap>(camera);
    };

    MemorySettingsStorage storage;
    const QString gpi = dir.filePath("Kent.gpi");
    // The answer to the save dialog has to be queued before the export asks for it.
    ui.saveAnswers.push_back(gpi);
    ExportGpiCollection(
        app, storage,
        [&](const GpiCollectionProposal& proposal) {
            std::optional<GpiCollection> collection = proposal.read({folder});
            return collection ? std::optional(GpiCollectionChoice{std::move(*collection), proposal.choices})
                              : std::nullopt;
        },
        loadIcon);
    // Two points from each of the three files. Fatal, because the rest of the test needs the
    // written file.
    ASSERT_EQ(ui.lastMessage().text, "6 POIs in 3 categories written to " + gpi) << ui.messageTexts().join('\n').toStdString();
    EXPECT_EQ(ui.saveRequests.back().fileName, "Kent.gpi");
    // Just one picture was asked for, so the loader was not called for Hotels or Walks, which have
    // none.
    EXPECT_EQ(picturesRead, QStringList{folder + "/CAMERAS.bmp"});

    // The file's structure: one group, a category per file in name order, each icon once.
    const QList<test::gpi::Record> records = test::gpi::recordsOf(test::contentOf(gpi));
    // Two headers, the group and the end record, which puts the group at index 2.
    ASSERT_EQ(records.size(), 4);
    const test::gpi::Record& group = records[2];
    EXPECT_EQ(test::gpi::englishAt(group.main, 0), "Kent");
    // Record types used below: 7 is a category, 5 a bitmap and 2 a waypoint. A type 4 child names
    // a category's bitmap, and a type 6 child names a waypoint's category.
    const QList<test::gpi::Record> categories = group.all(7);
    ASSERT_EQ(categories.size(), 3);
    // The order ignores case; by plain character codes Hotels would come before cameras.
    const QByteArray names[] = {"cameras", "Hotels", "Walks"};
    // The cameras use their own picture, and the other two categories share the built-in icon.
    const int icons[] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::gpi::idOf(categories[i]), i);
        // The name follows the 16-bit number of the category, hence offset 2.
        EXPECT_EQ(test::gpi::englishAt(categories[i].main, 2), names[i]);
        // Fatal, since the next lines use the first child.
        ASSERT_EQ(categories[i].children.size(), 1);
        EXPECT_EQ(categories[i].children[0].type, 4);
        EXPECT_EQ(test::gpi::idOf(categories[i].children[0]), icons[i]);
    }
    const QList<test::gpi::Record> bitmaps = group.all(5);
    ASSERT_EQ(bitmaps.size(), 2);
    EXPECT_EQ(test::gpi::idOf(bitmaps[0]), 0);
    EXPECT_EQ(test::gpi::idOf(bitmaps[1]), 1);
    EXPECT_EQ(test::gpi::bitmapOf(bitmaps[0]), camera);
    EXPECT_EQ(test::gpi::bitmapOf(bitmaps[1]), builtInGpiIcon());
    // Collects the category numbers for each name, so the two Harbour Inns show up as one entry
    // with the list 1, 2.
    QMap<QByteArray, QList<int>> categoryOfPoint;
    for (const test::gpi::Record& point : group.all(2))
        categoryOfPoint[test::gpi::englishAt(point.main, 11)] << test::gpi::idOf(point.all(6).value(0));
    EXPECT_EQ(categoryOfPoint, (QMap<QByteArray, QList<int>>{{"Speed Trap", {0}},
                                                              {"Tower", {0}},
                                                              {"Cathedral Lodge", {1}},
                                                              {"Harbour Inn", {1, 2}},
                                                              {"Pier", {2}}}));

    // This program reads every category's points; the second "Harbour Inn" is renamed.
    app.store.clear();
    // Starts from an empty document, so what is found below can only come from the file.
    app.document = DocumentState{};
    app.document.FileName = gpi;
    app.settings.AutoRename = true;
    ASSERT_TRUE(OpenGPI(app)) << ui.messageTexts().join('\n').toStdString();
    EXPECT_EQ(app.store.count(), 6);
    const WaypointRecord* lodge = app.store.find("Cathedral Lodge");
    ASSERT_NE(lodge, nullptr);
    EXPECT_EQ(lodge->Description, "Rooms");
    EXPECT_EQ(lodge->StreetAddress1, "12 Burgate");
    EXPECT_EQ(lodge->City, "Canterbury");
    EXPECT_EQ(lodge->Phone, "01227 555010");
    EXPECT_EQ(lodge->Fax, "01227 555011");
    ASSERT_NE(app.store.find("Speed Trap"), nullptr);
    EXPECT_EQ(number(app.store.find("Speed Trap")->Speed), 50);
    EXPECT_EQ(number(app.store.find("Tower")->Speed), 30);

    // GPSBabel reads every point at its place; it shows a speed after the name.
    const QList<QMap<QString, QString>> rows =
        csvRows(QString::fromUtf8(gpsbabel({"-i", "garmin_gpi", "-f", gpi, "-o", "unicsv", "-F", "-"})));
    // Keyed by name and the first seven characters of the latitude, because the name alone is not
    // unique: Harbour Inn 51.1263 and Harbour Inn 51.2000 would overwrite each other.
    QMap<QString, QPair<double, double>> places;
    for (const auto& row : rows)
        places.insert(row.value("Name") + " " + row.value("Latitude").left(7), {row.value("Latitude").toDouble(),
                                                                                  row.value("Longitude").toDouble()});
    const QMap<QString, QPair<double, double>> expected = {
        {"Speed Trap@50 52.1000", {52.1, 1.5}},          {"Tower@30 51.5000", {51.5, -0.1}},
        {"Cathedral Lodge 51.2798", {51.27983, 1.08265}}, {"Harbour Inn 51.1263", {51.12631, 1.31357}},
        {"Pier 50.3000", {50.3, -4.1}},                    {"Harbour Inn 51.2000", {51.2, 1.4}}};
    // A QMap returns its keys sorted, so the order of GPSBabel's rows does not matter. Fatal,
    // because the lookups below would silently add a missing key with zeros.
    ASSERT_EQ(places.keys(), expected.keys()) << rows.size();
    for (const QString& key : expected.keys()) {
        EXPECT_NEAR(places[key].first, expected[key].first, 1e-5) << key.toStdString();
        EXPECT_NEAR(places[key].second, expected[key].second, 1e-5) << key.toStdString();
    }
}

} // namespace
} // namespace wq
