#include "app/GpiCollectionExport.h"
#include "context/Settings.h"
#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiParser.h"
#include "support/AppFixture.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

// The longitude comes first, as in the KML coordinates further down.
const QByteArray kPier = "-4.1,50.3,Pier\r\n";
// Well-formed, with a document name but no placemark, so it is refused for being empty and not for
// its syntax.
const QByteArray kNoPlacemarks =
    "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Document><name>Empty</name></Document></kml>";

class GpiCollectionTest : public test::AppTest<HeadlessDocumentView> {
protected:
    QTemporaryDir dir;
    MemorySettingsStorage storage;
    // What the icon loader hands out; a test empties it to make pictures unreadable.
    std::optional<GpiBitmap> picture = builtInGpiIcon();
    // Captures the fixture and looks at the picture on each call, so a change made in the middle
    // of a test takes effect. The path asked for plays no part.
    GpiIconLoader loadIcon = [this](const QString&) { return picture; };

    // Speeds in waypoint names count as km/h, which the 1389 of the speed trap test relies on.
    GpiCollectionTest() { app.settings.MetricMode = true; }

    // Creates missing parents as well, and returns the full path, whereas the name given is
    // relative to the temporary folder.
    QString folder(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }

    QString file(const QString& path, const QByteArray& content) { return test::writeFile(dir.filePath(path), content); }

    std::optional<GpiCollection> read(const QStringList& paths) { return readGpiCollection(app, paths, loadIcon); }

    // The command as the window runs it, the dialog taking the collection of `paths` as it comes.
    void exportCollection(const QStringList& paths, const QString& saveAs)
    {
        // Queued first, because the command asks for the file name while it runs.
        ui.saveAnswers.push_back(saveAs);
        ExportGpiCollection(
            app, storage,
            [&](const GpiCollectionProposal& proposal) -> std::optional<GpiCollectionChoice> {
                // A collection that could not be read ends like a cancelled dialog, and the queued
                // file name leads to no file.
                std::optional<GpiCollection> collection = proposal.read(paths);
                if (!collection)
                    return std::nullopt;
                return GpiCollectionChoice{std::move(*collection), proposal.choices};
            },
            loadIcon);
    }
};

// Endings match in any case, while other file types, the "._" companion file and the contents of
// subfolders are left out.
TEST_F(GpiCollectionTest, AFolderGivesItsOwnSupportedFilesInNameOrder)
{
    const QString kent = folder("Kent");
    folder("Kent/Sub");
    // Created out of name order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"walks.KML", "alpha.csv", "cafes.gpx", "old.Gpi", "notes.txt", "cafes.bmp",
                             "._cafes.gpx", "Sub/deeper.gpx"})
        file(QStringLiteral("Kent/") + name, kPier);
    EXPECT_EQ(collectionFilesIn(kent), (QStringList{kent + "/alpha.csv", kent + "/cafes.gpx", kent + "/old.Gpi",
                                                    kent + "/walks.KML"}));
}

// Each file that spoils the collection is named with the reason, and nothing is made of it.
TEST_F(GpiCollectionTest, AFileThatCannotBeUsedRefusesTheWholeCollection)
{
    // Each row sets one bad file beside a good one. The reason is a part of the expected message,
    // and the last row alone makes the icon loader fail.
    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
        bool pictureReads = true;
    } cases[] = {
        {"broken.gpx", "<gpx><wpt", "GPX"},
        {"empty.kml", kNoPlacemarks, "It holds no waypoints."},
        {"empty.csv", "", "The CSV file is empty"},
        {"twice.csv", kPier + kPier, "Duplicate Waypoint name"},
        {"pictured.csv", kPier, "cannot be read as a picture", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        // A folder for each row, such as "twice.csv set", keeps the bad file of one row out of the
        // next.
        const QString set = folder(c.name + QStringLiteral(" set"));
        // The helper takes paths relative to the temporary folder, so the full path is cut back to
        // its last part.
        file(QFileInfo(set).fileName() + "/good.csv", "1.3,51.1,Dover\r\n");
        const QString bad = file(QFileInfo(set).fileName() + "/" + c.name, c.content);
        // Shares its base name with pictured.csv and so matters in the last row; in the others no
        // data file goes with it.
        file(QFileInfo(set).fileName() + "/pictured.png", "not a picture");
        // Must be set before the read, which asks the loader for the picture.
        picture = c.pictureReads ? std::optional(builtInGpiIcon()) : std::nullopt;
        EXPECT_FALSE(read({set}));
        // Stops here without a message, since the checks below look at the last one.
        ASSERT_EQ(ui.messages.size(), 1u) << ui.messageTexts().join('\n').toStdString();
        const QString text = ui.lastMessage().text;
        EXPECT_TRUE(text.startsWith("The file " + bad + " of the collection cannot be used:")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Nothing was written."));
        EXPECT_FALSE(text.contains("I have added this for you"));
    }
    ui.messages.clear();
    // An empty folder is refused as well, with a message that names the folder instead of a file.
    EXPECT_FALSE(read({folder("Nothing here")}));
    EXPECT_EQ(ui.messageTexts(), QStringList{"The folder " + dir.filePath("Nothing here")
                                             + " holds no GPX, CSV, KML or GPI file.\r\n\r\nNothing was written."});
}

TEST_F(GpiCollectionTest, NamesNeedBeUniqueOnlyWithinTheirFile)
{
    const QString inland = file("Inland.csv", kPier + "1.3,51.1,Dover\r\n");
    const QString coast = file("Coast.csv", kPier);
    // The categories follow the order of the paths given: Inland stays before Coast, although
    // Coast sorts first.
    std::optional<GpiCollection> collection = read({inland, coast});
    ASSERT_TRUE(collection) << ui.messageTexts().join('\n').toStdString();
    EXPECT_EQ(collection->name, QFileInfo(dir.path()).fileName()) << "the files' folder";
    ASSERT_EQ(collection->categories.size(), 2u);
    EXPECT_EQ(collection->categories[0].name, "Inland");
    ASSERT_EQ(collection->categories[1].pois.size(), 1u);
    EXPECT_EQ(collection->categories[1].pois[0].name, "Pier");

    // Inside a file the file's own rule holds: renamed and flagged duplicates are left out.
    app.settings.AutoRename = true;
    // The same content was refused in the table above. With automatic renaming on, the second Pier
    // is renamed, flagged and left out: one point stays and leftOut is 1.
    const QString twice = file("Twice.csv", kPier + kPier);
    collection = read({twice});
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->categories[0].pois.size(), 1u);
    EXPECT_EQ(collection->categories[0].pois[0].name, "Pier");
    EXPECT_EQ(collection->categories[0].leftOut, 1);
}

TEST_F(GpiCollectionTest, TheOpenDocumentStaysAsItWas)
{
    // The document gets values that differ from a fresh one, so that a reader which resets or
    // counts in the shared state is noticed.
    app.store.append(test::waypoint("Tower", "51.500000", "-0.100000"));
    app.document.Loaded = true;
    app.document.Changed = true;
    app.document.FileName = dir.filePath("london.gpx");
    app.document.WaypointCount = 1;
    app.document.SelectedCount = 1;
    app.document.CurrentIndex = 1;
    // Reading CSV files for the collection must not move the document's own counter.
    app.renameCounters.csv = 7;
    const DocumentState before = app.document;
    const QString coast = folder("Coast");
    file("Coast/piers.csv", kPier);
    file("Coast/empty.kml", kNoPlacemarks);

    // The first run is refused because of empty.kml. The state has to be back on this path too,
    // not only after a success.
    exportCollection({coast}, dir.filePath("Coast.gpi"));
    EXPECT_EQ(app.document, before);
    EXPECT_EQ(test::namesIn(app.store), QStringList{"Tower"});
    EXPECT_EQ(app.renameCounters.csv, 7);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Coast.gpi")));

    // Without the one file that spoiled it, the same command goes through and writes the single
    // Pier.
    QFile::remove(coast + "/empty.kml");
    ui.messages.clear();
    exportCollection({coast}, dir.filePath("Coast.gpi"));
    EXPECT_EQ(ui.messageTexts(), QStringList{"1 POI written to " + dir.filePath("Coast.gpi")});
    EXPECT_EQ(app.document, before);
    EXPECT_EQ(storage.read(kGpiSettingsSection, "IconFile"), std::nullopt) << "each category has its own icon";
    EXPECT_EQ(storage.read(kGpiSettingsSection, "CodePage"), "Automatic");
}

// The code page holds the categories' and the collection's names too, not only the points' texts.
TEST_F(GpiCollectionTest, TheCodePageIsChosenOverEveryText)
{
    const QString cafes = folder("Caf\u00e9s");
    // The file's base name becomes the category's name, so the Cyrillic letters are in the
    // category while the point itself is plain ASCII.
    file(QStringLiteral("Caf\u00e9s/\u041a\u0430\u0444\u0435.csv"), kPier);
    std::optional<GpiCollection> collection = read({cafes});
    ASSERT_TRUE(collection);
    // The argument takes the place of the collection's name. With a plain one the Cyrillic
    // category decides, which gives 1251; a Greek one fits no single-byte page together with it,
    // which gives UTF-8.
    EXPECT_EQ(collection->automaticCodePage("Plain"), 1251);
    EXPECT_EQ(collection->automaticCodePage(QStringLiteral("\u039a\u03b1\u03c6\u03ad")), kUtf8CodePage);

    // Here the folder's own name is the collection's name, and its accented e is not in code page
    // 1251.
    const std::optional<GpiOutput> output =
        unattendedCollectionOutput(app, cafes, collectionFileBeside(cafes), loadIcon);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->codePage, kUtf8CodePage) << "no single-byte code page holds both names";
}

// A run without a window says what the readers said, names the file beside the folder, and
// writes alerts when any waypoint has one, speeds in the editor's unit.
TEST_F(GpiCollectionTest, AnUnattendedRunTellsTheReadersNotes)
{
    const QString walks = folder("Walks");
    // The number after the @ is the speed and is taken off the name.
    file("Walks/cameras.csv", "1.5,52.1,\"Speed Trap@50\"\r\n");
    // The first placemark has no point, so it is skipped with a note; the second is used. With the
    // camera that makes two points.
    file("Walks/placeless.kml", "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Document>"
                                "<Placemark><name>Nowhere</name></Placemark>"
                                "<Placemark><name>Pier</name><Point><coordinates>-4.1,50.3,0</coordinates></Point>"
                                "</Placemark></Document></kml>");
    // A slash at the end must not change the name or move the file into the folder.
    EXPECT_EQ(collectionFileBeside(walks + "/"), dir.filePath("Walks.gpi"));
    const std::optional<GpiOutput> output = unattendedCollectionOutput(app, walks, dir.filePath("Walks.gpi"), loadIcon);
    ASSERT_TRUE(output);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().text.startsWith(walks + "/placeless.kml:\r\nFound a <wpt> without required info"))
        << ui.lastMessage().text.toStdString();
    // The bytes are parsed back, so the check covers what was written and not just the collection
    // in memory. The points of cameras.csv come first, in file name order.
    const GpiParseResult parsed = parseGpi(output->bytes);
    ASSERT_EQ(parsed.pois.size(), 2u);
    EXPECT_EQ(parsed.pois[0].name, "Speed Trap");
    // 50 km/h is 13.89 m/s, stored in hundredths: 50000 / 3600 * 100 rounds to 1389.
    EXPECT_EQ(parsed.pois[0].speed, 1389) << "50 km/h";
}

} // namespace
} // namespace wq
