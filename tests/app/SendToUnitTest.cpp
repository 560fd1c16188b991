#include "app/SendToUnit.h"
#include "context/Settings.h"
#include "formats/gpi/GpiParser.h"
#include "support/AppFixture.h"
#include "support/FaultyFileSystem.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

const QString kFixture = QStringLiteral(WAYQUILL_TEST_DATA "/device/fixtures/GarminDevice.xml");

// Returns whatever the test put in the list, so no real drive is looked at.
class FolderVolumes : public VolumeSource {
public:
    QList<MountedVolume> volumes;
    QList<MountedVolume> mountedVolumes() const override { return volumes; }
};

class SendToUnitTest : public test::AppTest<HeadlessDocumentView> {
protected:
    QTemporaryDir root;
    FolderVolumes volumes;
    MemorySettingsStorage storage;
    // Without faults set it lets operations through and logs them, which shows the order of the
    // writes.
    test::FaultyFileSystem faulty;
    int exportDialogs = 0;
    QList<GarminUnit> unitsShown;
    QString fileNameProposed;
    // The position in the list of units, then the file name typed; an empty optional is a
    // cancelled dialog.
    std::optional<UnitChoice> unitAnswer = UnitChoice{0, "Cafes"};

    SendToUnitTest()
    {
        app.fileSystem = &faulty;
        app.store.append(test::waypoint("Cafe", "51.000000", "1.000000"));
        app.store.append(test::waypoint("Pub", "52.000000", "2.000000"));
        app.document.Loaded = true;
        // Gives the proposed name "Kent Cafes". The file is not read: the waypoints are in the
        // store already.
        app.document.FileName = "/data/Kent Cafes.gpx";
        app.document.WaypointCount = 2;
        app.document.SelectedCount = 2;
    }

    // Makes a folder that passes for a unit, with 1 << 30 bytes (1 GiB) free by default. Read-only
    // and free space are just values in the volume entry; the folder itself stays writable.
    QString unit(const QString& name, const QString& garminFolder = "Garmin", bool readOnly = false,
                 qint64 bytesFree = 1 << 30)
    {
        const QString path = root.filePath(name);
        QDir(path).mkpath(garminFolder);
        test::writeFile(QDir(path).filePath(garminFolder + "/GarminDevice.xml"), test::contentOf(kFixture));
        volumes.volumes << MountedVolume{path, name, bytesFree, readOnly};
        return path;
    }

    // Runs the command with the export choices accepted as proposed and the unit dialog answered
    // from the fixture.
    void send()
    {
        SendToGarminUnit(
            app, storage, volumes,
            [this](const GpiExportProposal& proposal) {
                ++exportDialogs;
                return std::optional<GpiExportChoices>(proposal.choices);
            },
            [this](const QList<GarminUnit>& units, const QString& fileName) {
                unitsShown = units;
                fileNameProposed = fileName;
                return unitAnswer;
            });
    }

    int poisIn(const QString& path) { return int(parseGpi(test::contentOf(path)).pois.size()); }
};

TEST_F(SendToUnitTest, TheFileGoesWhereTheDeviceFileSaysAndIsFlushed)
{
    const QString nuvi = unit("GARMIN");
    send();
    ASSERT_EQ(unitsShown.size(), 1);
    EXPECT_EQ(fileNameProposed, "Kent Cafes") << "the category";
    // The helper did not create the POI folder, so the command had to; the .gpi ending is added to
    // the name typed.
    const QString written = nuvi + "/Garmin/POI/Cafes.gpi";
    EXPECT_EQ(poisIn(written), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "2 POIs written to " + written
                                         + "\r\n\r\nThe file is on the unit: it may be disconnected now.");
    const auto& log = faulty.log;
    ASSERT_FALSE(log.empty());
    // Flushing the folder comes last, after the file is in place. The message that the unit may be
    // disconnected depends on that.
    EXPECT_EQ(log.back(), std::make_pair(test::FileOperation::SyncFolder, nuvi + "/Garmin/POI"));
    EXPECT_EQ(storage.read(kGpiSettingsSection, "WriteAlerts"), "False") << "the choices are kept";
}

TEST_F(SendToUnitTest, UpperCaseFoldersOfTheUnitAreUsed)
{
    const QString nuvi = unit("NUVI", "GARMIN");
    QDir(nuvi).mkpath("GARMIN/POI");
    // The name has its ending already, in capitals, and must not get a second one.
    unitAnswer = UnitChoice{0, "cafes.GPI"};
    send();
    EXPECT_EQ(poisIn(nuvi + "/GARMIN/POI/cafes.GPI"), 2);
    // Where file names are case-sensitive, a folder spelled as "Garmin" would appear beside the
    // unit's own.
    EXPECT_FALSE(QDir(nuvi + "/GARMIN/Garmin").exists());
}

TEST_F(SendToUnitTest, NoUnitSaysHowToConnectOne)
{
    // A Garmin folder without a device file does not make a volume a unit.
    QDir(root.path()).mkpath("STICK/Garmin");
    volumes.volumes << MountedVolume{root.filePath("STICK"), "STICK", 1 << 30, false};
    send();
    // The search for units comes before the dialog, so no one fills in choices for nothing.
    EXPECT_EQ(exportDialogs, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().text.startsWith("No Garmin unit was found."));
    EXPECT_TRUE(ui.lastMessage().text.contains("mass-storage"));
}

TEST_F(SendToUnitTest, ARefusingUnitGetsNothing)
{
    // 1000 bytes free is too little for the file, though the real disk has room.
    const QString full = unit("FULL", "Garmin", false, 1000);
    const QString locked = unit("LOCKED", "Garmin", true);
    // The positions follow the order in which the units were added: 0 is FULL, 1 is LOCKED.
    for (int which : {0, 1}) {
        ui.messages.clear();
        unitAnswer = UnitChoice{which, "Cafes"};
        send();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.lastMessage().text.contains(which == 0 ? "not enough free space" : "read-only"))
            << ui.lastMessage().text.toStdString();
    }
    // The refusal comes before any folder is made on the unit.
    EXPECT_FALSE(QDir(full + "/Garmin/POI").exists());
    EXPECT_FALSE(QDir(locked + "/Garmin/POI").exists());
}

TEST_F(SendToUnitTest, AFailedWriteLeavesNothingHalfWrittenOnTheUnit)
{
    const QString nuvi = unit("GARMIN");
    const QString target = nuvi + "/Garmin/POI/Cafes.gpi";
    // The write goes to .NEW beside the target and breaks off after 100 bytes.
    faulty.failOn(test::FileOperation::Write, target + ".NEW", ENOSPC, 100);
    send();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().text.startsWith("Failed to write Garmin POI file:\r\n\"" + target + "\""));
    // The POI folder may stay, but the partial .NEW has to be removed from it.
    EXPECT_EQ(QDir(nuvi + "/Garmin/POI").entryList(QDir::Files), QStringList());
}

TEST_F(SendToUnitTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString nuvi = unit("GARMIN");
    const QString target = nuvi + "/Garmin/POI/Cafes.gpi";
    QDir(nuvi).mkpath("Garmin/POI");
    test::writeFile(target, "old");
    // With No the old content stays; with Yes it moves to .OLD and the new file takes its place.
    ui.answers = {Answer::No};
    send();
    EXPECT_EQ(test::contentOf(target), "old");
    ui.answers = {Answer::Yes};
    send();
    EXPECT_EQ(poisIn(target), 2);
    EXPECT_EQ(test::contentOf(target + ".OLD"), "old");
}

TEST_F(SendToUnitTest, CancellingOrABadNameWritesNothing)
{
    const QString nuvi = unit("GARMIN");
    // Cancelling says nothing. That is why three attempts leave two messages, one for each bad
    // name.
    unitAnswer.reset();
    send();
    // A separator in the name would lead out of the POI folder.
    unitAnswer = UnitChoice{0, "../escape"};
    send();
    unitAnswer = UnitChoice{0, "  "};
    send();
    EXPECT_FALSE(QDir(nuvi + "/Garmin/POI").exists());
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Sorry, \"../escape\" is not a valid file name",
                                              "Sorry, \"  \" is not a valid file name"}));
}

// Without an open document: the collection's file goes to the unit under the collection's name.
TEST_F(SendToUnitTest, ACollectionGoesToTheUnitWithoutADocument)
{
    // An empty store and a fresh state, so nothing of the fixture's document can end up in the
    // file.
    app.store.clear();
    app.document = DocumentState{};
    const QString nuvi = unit("GARMIN");
    QDir(root.path()).mkpath("Coast");
    test::writeFile(root.filePath("Coast/piers.csv"), "-4.1,50.3,Pier\r\n-4.2,50.4,Jetty\r\n");
    test::writeFile(root.filePath("Coast/ports.csv"), "1.3,51.1,Dover\r\n");
    // The answer is fixed here, so the proposed name is checked on its own below.
    unitAnswer = UnitChoice{0, "Coast"};
    SendCollectionToGarminUnit(
        app, storage, volumes,
        [this](const GpiCollectionProposal& proposal) {
            std::optional<GpiCollection> collection = proposal.read({root.filePath("Coast")});
            return std::optional(GpiCollectionChoice{std::move(*collection), proposal.choices});
        },
        [this](const QList<GarminUnit>&, const QString& fileName) {
            fileNameProposed = fileName;
            return unitAnswer;
        },
        {});
    EXPECT_EQ(fileNameProposed, "Coast");
    const QString written = nuvi + "/Garmin/POI/Coast.gpi";
    // Two points from piers.csv and one from ports.csv, each file being a category.
    EXPECT_EQ(poisIn(written), 3);
    EXPECT_EQ(ui.lastMessage().text, "3 POIs in 2 categories written to " + written
                                         + "\r\n\r\nThe file is on the unit: it may be disconnected now.");
    // The points went into the collection and did not pass into the document's store.
    EXPECT_TRUE(app.store.isEmpty());
}

} // namespace
} // namespace wq
