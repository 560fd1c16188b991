/*
 * Runs the open, save and export commands with scripted dialogs and checks what they leave in the
 * settings store: the list of recent files and the last folder for each kind of dialog. The view
 * adds to the list when a command reports a file. The remembering interface sits between the
 * commands and the scripted one, filling in the folder a dialog starts in. A second interface over
 * the same store plays the next run.
 */
#include "app/CommandLine.h"
#include "app/FileCommands.h"
#include "app/RecentFiles.h"
#include "app/RememberedFolders.h"
#include "context/Settings.h"
#include "formats/kml/KmlWriter.h"
#include "support/RecordingDocumentView.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Lists the files the commands open and save, as the window does.
class RecentFilesView : public test::RecordingDocumentView {
public:
    // Keeps a reference, so the storage must outlive the view.
    explicit RecentFilesView(SettingsStorage& storage) : storage_(storage) {}
    void noteRecentFile(const QString& path) override { addRecentFile(storage_, path); }

private:
    SettingsStorage& storage_;
};

// The commands below the window, with its dialogs and its list of files, over one settings store
// that the next run shares.
class RecentFilesAndFoldersTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in the order they are declared: the interface and the view take the
    // storage, and the context takes both of them.
    MemorySettingsStorage storage;
    test::ScriptedUserInterface scripted;
    FolderRememberingInterface ui{scripted, storage};
    RecentFilesView view{storage};
    AppContext app{ui, view};

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The file's bare name goes into its content, so files with different names differ inside too.
    QString gpx(const QString& name) const
    {
        return test::writeFile(path(name), test::gpxWith(QFileInfo(name).fileName().toLatin1()));
    }

    void open(const QString& file)
    {
        // The answer must be waiting before the command asks for it.
        scripted.openAnswers.push_back(OpenDialogResult{file, false});
        OpenDocument(app);
    }
};

TEST_F(RecentFilesAndFoldersTest, OpenedAndSavedFilesComeFirstEightAtMostEachOnce)
{
    // One more than the list holds: poi1 is opened first and falls off the end.
    for (int i = 1; i <= 9; ++i)
        open(gpx(QStringLiteral("poi%1.gpx").arg(i)));
    EXPECT_EQ(recentFiles(storage), (QStringList{path("poi9.gpx"), path("poi8.gpx"), path("poi7.gpx"), path("poi6.gpx"),
                                                 path("poi5.gpx"), path("poi4.gpx"), path("poi3.gpx"), path("poi2.gpx")}));

    // poi5 is listed already and moves to the front, leaving eight entries. The saved file then
    // goes before it and pushes poi2 out, so poi9 is third.
    handleCommandLine(app, parseCommandLine({path("poi5.gpx")}));
    scripted.saveAnswers.push_back(path("A & B.gpx"));
    ASSERT_TRUE(SaveDocumentAs(app));
    const QStringList listed = recentFiles(storage);
    EXPECT_EQ(listed.mid(0, 3), (QStringList{path("A & B.gpx"), path("poi5.gpx"), path("poi9.gpx")}));
    EXPECT_EQ(listed.size(), 8);
    EXPECT_EQ(listed.count(path("poi5.gpx")), 1);

    open(test::writeFile(path("broken.gpx"), "<gpx><wpt"));
    EXPECT_EQ(recentFiles(storage), listed) << "a failed open adds nothing";
}

TEST_F(RecentFilesAndFoldersTest, AListedFileThatIsGoneLeavesTheListWithAMessage)
{
    open(gpx("harbour.gpx"));
    open(gpx("museum.gpx"));
    // Drops what opening may have said, so the next check speaks for the lookup alone.
    scripted.messages.clear();
    EXPECT_TRUE(recentFileStillExists(ui, storage, path("harbour.gpx")));
    EXPECT_TRUE(scripted.messages.empty());

    // The entry asked for is the one removed; harbour.gpx stays listed.
    ASSERT_TRUE(QFile::remove(path("museum.gpx")));
    EXPECT_FALSE(recentFileStillExists(ui, storage, path("museum.gpx")));
    EXPECT_EQ(scripted.messages, (std::vector<Message>{{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                                                        "The file\r\n" + path("museum.gpx")
                                                            + "\r\nno longer exists. It is taken off the Recent Files list."}}));
    EXPECT_EQ(recentFiles(storage), QStringList{path("harbour.gpx")});
}

TEST_F(RecentFilesAndFoldersTest, EachKindOfDialogStartsInTheFolderLastUsedForIt)
{
    for (const char* folder : {"maps", "out", "kml"})
        QDir(dir.path()).mkpath(folder);
    open(gpx("maps/poi.gpx"));
    EXPECT_EQ(scripted.openRequests.back().initialDirectory, "") << "no folder known yet";

    scripted.saveAnswers.push_back(path("out/copy.gpx"));
    ASSERT_TRUE(SaveDocumentAs(app));
    EXPECT_EQ(scripted.saveRequests.back().initialDirectory, path("maps")) << "a first save starts where files were opened";
    // Cancelled, so no folder is stored for KML. The dialog starts in maps although out was used
    // since: the fallback is the folder of opened files, not the latest one.
    scripted.saveAnswers.push_back(std::nullopt);
    ExportKml(app);
    EXPECT_EQ(scripted.saveRequests.back().initialDirectory, path("maps"));
    scripted.saveAnswers.push_back(path("kml/copy.kml"));
    ExportKml(app);

    // The next run starts where this one left off; a cancelled dialog changed nothing.
    test::ScriptedUserInterface nextScripted;
    // Shares nothing with the first interface but the storage, so whatever it knows was stored.
    FolderRememberingInterface next(nextScripted, storage);
    // Leaves the folder empty for the remembering interface to fill in, and returns what reached
    // the dialog.
    const auto startOfSave = [&](FileKind kind) {
        SaveDialogRequest request;
        request.kind = kind;
        next.askSaveFile(request);
        return nextScripted.saveRequests.back().initialDirectory;
    };
    OpenDialogRequest openRequest;
    next.askOpenFile(openRequest);
    EXPECT_EQ(nextScripted.openRequests.back().initialDirectory, path("maps"));
    EXPECT_EQ(startOfSave(FileKind::SavedGpx), path("out"));
    EXPECT_EQ(startOfSave(FileKind::ExportedKml), path("kml"));
    // No GPI file was exported before, so this kind falls back to the folder of opened files.
    EXPECT_EQ(startOfSave(FileKind::ExportedGpi), path("maps"));

    // A folder that is gone is not offered, and a dialog that names its folder keeps it.
    ASSERT_TRUE(QDir(path("kml")).removeRecursively());
    // The stored KML folder no longer exists, which has the same effect as none stored.
    EXPECT_EQ(startOfSave(FileKind::ExportedKml), path("maps"));
    SaveDialogRequest named;
    named.kind = FileKind::SavedGpx;
    // This folder was not created, yet it is passed on as it stands, ahead of the remembered out
    // folder.
    named.initialDirectory = path("elsewhere");
    next.askSaveFile(named);
    EXPECT_EQ(nextScripted.saveRequests.back().initialDirectory, path("elsewhere"));
}

} // namespace
} // namespace wq
