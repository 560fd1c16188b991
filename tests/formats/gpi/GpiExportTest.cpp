/*
 * Runs the export of waypoints to a Garmin POI file from the menu action to the bytes on disk,
 * with scripted answers in place of the dialogs. Each export passes the choices dialog, then the
 * file dialog, then any questions about overwriting or lost characters, and ends in a message. The
 * fixture records what the choices dialog was offered and what the user was told, and the written
 * file is parsed again to see what it holds. Settings storage lives as long as one test, so
 * choices made in one export show up in the next one of that test.
 */
#include "GpiTestFiles.h"
#include "context/Settings.h"
#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiFormat.h"
#include "formats/gpi/GpiParser.h"
#include "support/AppFixture.h"
#include "support/FaultyFileSystem.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"

#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

class GpiExportTest : public test::AppTest<> {
protected:
    QTemporaryDir dir;
    MemorySettingsStorage storage;
    // The application writes through this file system, which lets a test make a chosen operation
    // on a chosen path fail.
    test::FaultyFileSystem faulty;
    std::vector<GpiExportProposal> proposals;
    // What the dialog answers: the proposal, changed by `edit`; nothing when cancelled.
    std::function<std::optional<GpiExportChoices>(GpiExportChoices)> answer = [](GpiExportChoices c) {
        return std::optional<GpiExportChoices>(c);
    };

    GpiExportTest()
    {
        app.fileSystem = &faulty;
        // This waypoint carries the one alert of the fixture, its proximity, and the one letter
        // outside ASCII. The tests on alerts and code pages build on both.
        WaypointRecord cafe = test::waypoint("Caf\u00e9", "51.000000", "1.000000");
        cafe.Proximity = "250.0";
        app.store.append(cafe);
        app.store.append(test::waypoint("Pub", "52.000000", "2.000000"));
        // The document's state is set by hand next to the store. Tests that append a third
        // selected waypoint raise SelectedCount to match.
        app.document.Loaded = true;
        app.document.FileName = dir.filePath("Kent Cafes.gpx");
        app.document.WaypointCount = 2;
        app.document.SelectedCount = 2;
    }

    QString target(const QString& name = "Kent Cafes.gpi") const { return dir.filePath(name); }

    void exportTo(const std::optional<QString>& path)
    {
        // The answer of the file dialog is queued before the export starts; an empty one stands
        // for cancelling. When the choices dialog is cancelled, the file dialog is not reached.
        ui.saveAnswers.push_back(path);
        ExportGpi(app, storage, [this](const GpiExportProposal& proposal) {
            proposals.push_back(proposal);
            return answer(proposal.choices);
        });
    }

    GpiParseResult parsed(const QString& path) const { return parseGpi(test::contentOf(path)); }
};

TEST_F(GpiExportTest, BusyBeepsAndNoDocumentDoesNothing)
{
    app.document.Busy = true;
    exportTo(target());
    EXPECT_EQ(ui.beeps, 1);
    app.document.Busy = false;
    app.document.Loaded = false;
    exportTo(target());
    // Checked once for both calls: neither the busy document nor the missing one gets as far as
    // the dialog.
    EXPECT_TRUE(proposals.empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GpiExportTest, TheDialogStartsFromTheFileNameTheOptionsAndTheLastChoices)
{
    // Feet mode makes miles per hour the first proposal, as nothing is stored yet.
    app.settings.MetricMode = false;
    answer = [](GpiExportChoices) { return std::nullopt; };
    exportTo(target());
    ASSERT_EQ(proposals.size(), 1u);
    const GpiExportProposal& first = proposals[0];
    EXPECT_EQ(first.choices.category, "Kent Cafes");
    EXPECT_EQ(first.choices.speedUnit, SpeedUnit::MilesPerHour) << "the editor's hint in feet mode";
    EXPECT_TRUE(first.anyAlert);
    EXPECT_TRUE(first.choices.writeAlerts);
    // No value means that the code page is chosen automatically from the texts.
    EXPECT_FALSE(first.choices.codePage);
    EXPECT_EQ(first.automaticCodePage("Kent"), 1252);
    EXPECT_EQ(first.automaticCodePage("\u041a\u0435\u043d\u0442"), 65001) << "the category counts too";
    EXPECT_TRUE(ui.saveRequests.empty()) << "cancelled before the file dialog";
    EXPECT_TRUE(storage.isEmpty());

    answer = [](GpiExportChoices c) {
        c.speedUnit = SpeedUnit::KilometresPerHour;
        c.writeAlerts = false;
        c.codePage = 1250;
        return std::optional<GpiExportChoices>(c);
    };
    // These choices differ from the first proposal in all three values, so the checks below can
    // tell remembered values from defaults.
    exportTo(std::nullopt);
    proposals.clear();
    answer = [](GpiExportChoices) { return std::nullopt; };
    exportTo(target());
    EXPECT_EQ(proposals[0].choices.speedUnit, SpeedUnit::KilometresPerHour);
    EXPECT_FALSE(proposals[0].choices.writeAlerts);
    EXPECT_EQ(proposals[0].choices.codePage, 1250);

    // The unit chosen in feet mode is not the one of metric mode, where the hints name km/h.
    answer = [](GpiExportChoices c) {
        c.speedUnit = SpeedUnit::MilesPerHour;
        return std::optional<GpiExportChoices>(c);
    };
    // The mode is switched before the export, because it decides which of the two remembered units
    // is read and written. Miles per hour is then kept for metric mode, while kilometres per hour,
    // chosen earlier, stays with feet mode.
    app.settings.MetricMode = true;
    exportTo(std::nullopt);
    answer = [](GpiExportChoices) { return std::nullopt; };
    proposals.clear();
    exportTo(target());
    EXPECT_EQ(proposals[0].choices.speedUnit, SpeedUnit::MilesPerHour) << "chosen in metric mode";
    app.settings.MetricMode = false;
    proposals.clear();
    exportTo(target());
    EXPECT_EQ(proposals[0].choices.speedUnit, SpeedUnit::KilometresPerHour) << "chosen in feet mode";

    // Alerts stay off for waypoints without any, whatever was chosen before.
    storage.write(kGpiSettingsSection, "WriteAlerts", "True");
    // Clearing the store removes the waypoint with the proximity, so the stored "True" has no
    // alert left to apply to.
    app.store.clear();
    app.store.append(test::waypoint("Pub", "52.000000", "2.000000"));
    proposals.clear();
    exportTo(target());
    EXPECT_FALSE(proposals[0].anyAlert);
    EXPECT_FALSE(proposals[0].choices.writeAlerts);
}

TEST_F(GpiExportTest, TheFileGetsItsExtensionAndTheMessageCountsThePoints)
{
    exportTo(dir.filePath("cafes"));
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const SaveDialogRequest& request = ui.saveRequests[0];
    EXPECT_EQ(request.title, "Export as Garmin POI");
    EXPECT_EQ(request.filter, "All files (*.*)|*.*|Garmin POI files (*.gpi)|*.gpi");
    EXPECT_EQ(request.filterIndex, 2);
    // The suggested name comes from the document, not from the name the user then types, "cafes",
    // which gets its extension only afterwards.
    EXPECT_EQ(request.fileName, "Kent Cafes.gpi");
    const QString written = dir.filePath("cafes.gpi");
    EXPECT_EQ(ui.messages, (std::vector<Message>{{"Wayquill Editor", MessageIcon::Information,
                                                  MessageButtons::Ok, "2 POIs written to " + written}}));
    const GpiParseResult file = parsed(written);
    ASSERT_EQ(file.pois.size(), 2u);
    // The proximity text "250.0" of the waypoint arrives in the file as the whole number 250.
    EXPECT_EQ(file.pois[0].proximity, 250);
    // The unit is stored under a key for feet mode, which keeps the two modes apart. An unset code
    // page is stored as a word, so it can be told from a number.
    EXPECT_EQ(storage.read(kGpiSettingsSection, "SpeedUnitFeet"), "mph");
    EXPECT_EQ(storage.read(kGpiSettingsSection, "CodePage"), "Automatic");
}

TEST_F(GpiExportTest, ExistingFilesAndTheDocumentItselfAreProtected)
{
    // A .gpi document is exported to itself only by mistake, however the name is spelled.
    app.document.FileName = target();
    // The typed path has an extra "/./" and no extension. It equals the document's path only once
    // the extension is added and the path is normalised, so the comparison has to come after both
    // steps.
    exportTo(dir.path() + "/./Kent Cafes");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Sorry, that file is not a valid destination\r\n"
                                             "for an \"Export as Garmin POI...\" operation"});
    // With the document back at its .gpx name, the same target is an ordinary existing file and
    // leads to the overwrite question.
    app.document.FileName = dir.filePath("Kent Cafes.gpx");

    ui.messages.clear();
    test::writeFile(target(), "previous");
    ui.answers = {Answer::No};
    exportTo(target());
    EXPECT_EQ(test::contentOf(target()), "previous");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Overwrite existing file?"});

    ui.answers = {Answer::Yes};
    exportTo(target());
    EXPECT_EQ(parsed(target()).pois.size(), 2u);
    // Agreeing to overwrite still keeps the earlier content, under the name with .OLD added.
    EXPECT_EQ(test::contentOf(target() + ".OLD"), "previous");
}

TEST_F(GpiExportTest, AForcedCodePageThatLacksCharactersAsksFirst)
{
    app.store.append(test::waypoint("\u041c\u0438\u0440", "53.000000", "3.000000"));
    app.document.SelectedCount = 3;
    answer = [](GpiExportChoices c) {
        c.codePage = 1252;
        return std::optional<GpiExportChoices>(c);
    };
    ui.answers = {Answer::No};
    exportTo(target());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    // Enter keeps the user's letters.
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(ui.messages[0].text,
              "The code page Windows-1252 (Western European) has no place for some characters of "
              "waypoint \"\u041c\u0438\u0440\" (and perhaps of others after it).\r\n"
              "Each of them would be written as \"?\".\r\n\r\nDo you want to write the file anyway?");
    // The helper returns this text for a file that does not exist, so refusing has left nothing
    // behind.
    EXPECT_EQ(test::contentOf(target()), "<missing>");

    ui.answers = {Answer::Yes};
    exportTo(target());
    const GpiParseResult file = parsed(target());
    ASSERT_EQ(file.pois.size(), 3u);
    // One question mark stands for each of the three letters, so the name keeps its length.
    EXPECT_EQ(file.pois[2].name, "???");
    EXPECT_EQ(file.pois[0].name, "Caf\u00e9");
}

TEST_F(GpiExportTest, TextsNoWindowsCodePageHoldsGoOutInUtf8WithACaution)
{
    app.store.append(test::waypoint("\u6771\u4eac", "35.000000", "139.000000"));
    app.document.SelectedCount = 3;
    // The default answer leaves the code page unset, so this is the automatic choice. UTF-8 is
    // taken without a question, and the caution is added to the usual closing message.
    exportTo(target());
    EXPECT_EQ(parsed(target()).codePage, kUtf8CodePage);
    EXPECT_EQ(ui.lastMessage().text,
              "3 POIs written to " + target()
                  + "\r\n\r\nCaution: no Windows code page holds every character of these texts, so "
                    "they are written in UTF-8, which older units may not show.");
}

TEST_F(GpiExportTest, NothingSelectedWritesNothing)
{
    app.store.clear();
    WaypointRecord off = test::waypoint("Off", "1.000000", "1.000000");
    // The store is not empty here; its one waypoint is merely not selected, which has to count as
    // nothing to write.
    off.Selected = false;
    app.store.append(off);
    exportTo(target());
    EXPECT_EQ(ui.messageTexts(), QStringList{"There are no waypoints selected for output: nothing was written."});
    EXPECT_EQ(test::contentOf(target()), "<missing>");
}

TEST_F(GpiExportTest, FilesWrittenInTheSameSecondGetCreationTimesOfTheirOwn)
{
    // Later than any time handed out before in this run, so that none is counted on from.
    app.clock = [] { return QDateTime(QDate(2040, 2, 29), QTime(12, 34, 56), Qt::UTC); };
    exportTo(target("a.gpi"));
    exportTo(target("b.gpi"));
    // Seconds from 1989-12-31 00:00:00 UTC: that last day of 1989, the 50 years 1990 to 2039 with
    // their 12 leap days, January and 28 days of February 2040, and the time of day.
    constexpr quint32 seconds = (1 + 50 * 365 + 12 + 31 + 28) * 86400u + 12 * 3600 + 34 * 60 + 56;
    // The time follows the first record's header, "GRMREC" and the version.
    const auto timeOf = [this](const char* name) { return test::contentOf(target(name)).mid(16, 4).toHex().toStdString(); };
    // The offset 16 above is 8 bytes of record header, 6 of "GRMREC" and 2 of version. The
    // expected number is 18322 days and 45296 seconds, 1583066096 in all, which fits the four
    // bytes.
    const auto bytesOf = [](quint32 time) { return test::gpi::u32(time).toHex().toStdString(); };
    EXPECT_EQ(timeOf("a.gpi"), bytesOf(seconds));
    // The clock stands still, so an unadjusted second file would carry the same time as the first;
    // it gets the next second instead.
    EXPECT_EQ(timeOf("b.gpi"), bytesOf(seconds + 1));
}

TEST_F(GpiExportTest, AFailedWriteIsReportedAndTheTargetKept)
{
    test::writeFile(target(), "previous");
    // The failure is set on the name with .NEW, where the new content goes first. The target is
    // therefore still whole when the disk is full.
    faulty.failOn(test::FileOperation::Write, target() + ".NEW", ENOSPC, 10);
    ui.answers = {Answer::Yes};
    exportTo(target());
    // The message names the target the user chose, not the .NEW file on which the write failed. 28
    // is the number of ENOSPC on Linux.
    EXPECT_EQ(ui.lastMessage().text, "Failed to write Garmin POI file:\r\n\"" + target()
                                         + "\"\r\nError number=28\r\nNo space left on device");
    EXPECT_EQ(test::contentOf(target()), "previous");
}

} // namespace
} // namespace wq
