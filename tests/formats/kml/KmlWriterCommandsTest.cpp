/*
 * Runs the two commands that write KML, export to a chosen file and view in an external program,
 * and calls WriteKML directly for failures on disk. The fixture holds one selected waypoint in a
 * loaded document, points TMPDIR at its own folder and gives the application a file system that
 * does real work until a test names an operation, a path and an errno to fail with. Dialog answers
 * are queued before a command runs, and the recorded messages are compared afterwards, mostly in
 * full and in order. No failed write may be reported as written.
 */
#include "formats/kml/KmlWriter.h"
#include "support/AppFixture.h"
#include "support/FaultyFileSystem.h"
#include "support/ReplacedFile.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wq {
namespace {

using test::contentOf;
using test::FaultyFileSystem;
using test::FileOperation;
using test::writeFile;

// The caption is a parameter because the message about hidden files carries one without the space.
Message warning(const QString& text, const QString& caption = "Wayquill Editor")
{
    return Message{caption, MessageIcon::Warning, MessageButtons::Ok, text};
}

Message information(const QString& text)
{
    return Message{"Wayquill Editor", MessageIcon::Information, MessageButtons::Ok, text};
}

Message writeFailure(const QString& path, const QString& errorLines)
{
    return Message{"Wayquill Editor", MessageIcon::None, MessageButtons::Ok,
                   "Failed to write GPX file:\r\n\"" + path + "\"\r\n" + errorLines};
}

const Message kOverwriteQuestion{"Wayquill Editor", MessageIcon::Question, MessageButtons::YesNo,
                                 "Overwrite existing file?"};

class CountingView : public test::RecordingDocumentView {
public:
    int validations = 0;
    void validateUserInput() override { ++validations; }
};

// The folder is made before TMPDIR is pointed into it, so it lies in the real temporary directory.
class KmlWriterCommandsTest : public test::AppTest<CountingView>, protected test::ReplacedFile {
protected:
    // Initialised before the constructor body changes the variable. A null value means it was not
    // set at all, which the destructor has to tell from an empty one.
    const QByteArray savedTmpDir = qgetenv("TMPDIR");
    FaultyFileSystem faultyFileSystem;

    KmlWriterCommandsTest() : ReplacedFile("Cafes.kml")
    {
        qputenv("TMPDIR", folder.path().toLocal8Bit());
        WaypointRecord cafe;
        cafe.Name = "Cafe";
        cafe.Link = "/srv/Photos/cafe.jpg";
        app.store.append(cafe);
        app.document.Loaded = true;
        app.document.WaypointCount = 1;
        app.document.SelectedCount = 1;
        app.document.FileName = folder.filePath("Cafes.gpx");
        app.fileSystem = &faultyFileSystem;
    }

    ~KmlWriterCommandsTest() override
    {
        if (savedTmpDir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpDir);
    }

    void exportTo(const QString& path)
    {
        // The answer has to be queued before the command asks; without one the dialog counts as
        // cancelled.
        ui.saveAnswers.push_back(path);
        ExportKml(app);
    }

    QString viewerFile() const
    {
        // The folder name carries the effective user id, so users who share a temporary directory
        // do not meet in one folder; for id 1000 it is wayquill-1000.
        return folder.filePath(QStringLiteral("wayquill-%1/Wayquill Editor.kml").arg(::geteuid()));
    }
};

} // namespace

TEST_F(KmlWriterCommandsTest, CommandsBeepWhileBusyAndIgnoreAnEmptyWindow)
{
    int viewerStarts = 0;
    // An empty result means the viewer started; a text would be the reason it did not.
    const auto viewer = [&](const QString&) {
        ++viewerStarts;
        return std::optional<QString>();
    };
    app.document.Busy = true;
    ExportKml(app);
    ViewInGoogleEarth(app, viewer);
    EXPECT_EQ(ui.beeps, 2);

    // A busy program answers with a beep, an empty window with nothing at all, so the count has to
    // stay at 2.
    app.document.Busy = false;
    app.document.Loaded = false;
    ExportKml(app);
    ViewInGoogleEarth(app, viewer);

    EXPECT_EQ(ui.beeps, 2);
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_EQ(viewerStarts, 0);
    EXPECT_EQ(view.validations, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KmlWriterCommandsTest, ExportAsksForAFileAndCancellingWritesNothing)
{
    // With this flag set the export has the view validate its input; the second call below, with
    // the flag cleared, must leave the count at 1.
    app.document.Changed = true;
    ExportKml(app);

    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const SaveDialogRequest& request = ui.saveRequests[0];
    EXPECT_EQ(request.title, "Save AS");
    EXPECT_EQ(request.filter, "All files (*.*)|*.*|Google Earth files (*.kml)|*.kml");
    // Filter indexes start at 1, so 2 selects the KML entry.
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.defaultSuffix, "kml");
    EXPECT_EQ(view.validations, 1);
    EXPECT_TRUE(ui.messages.empty());
    // Since TMPDIR points here too, this would also show a temporary file left by the cancelled
    // export.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    app.document.Changed = false;
    ExportKml(app);
    EXPECT_EQ(view.validations, 1);
}

TEST_F(KmlWriterCommandsTest, ExportToANewFileWritesThePlainLayout)
{
    exportTo(target);

    EXPECT_EQ(ui.messages, std::vector{information("1 waypoint written to " + target)});
    const QByteArray kml = contentOf(target);
    EXPECT_TRUE(kml.contains("<name>Cafe</name>"));
    EXPECT_FALSE(kml.contains("msn_"));
}

TEST_F(KmlWriterCommandsTest, ExportRefusesTheOpenDocumentHoweverItIsSpelled)
{
    writeFile(app.document.FileName, "gpx");
    // The folder sub does not exist, so the second spelling only matches if the path is tidied as
    // text rather than looked up on disk.
    for (const QString& spelling :
         {app.document.FileName, folder.path() + "/./sub/../Cafes.gpx"}) {
        ui.messages.clear();
        exportTo(spelling);
        EXPECT_EQ(ui.messages, std::vector{warning("Sorry, that file is not a valid destination\r\n"
                                                   "for a \"Save As KML...\" operation")});
    }
    EXPECT_EQ(contentOf(app.document.FileName), "gpx");
}

TEST_F(KmlWriterCommandsTest, ExportChecksAnExistingNameBeforeReplacingIt)
{
    const Message hidden = warning("That is a HIDDEN file - uh?...", "WayquillEditor");
    const Message written = information("1 waypoint written to ");
    const auto makeFile = [](const QString& path) { writeFile(path, "old"); };
    const auto makeReadOnly = [](const QString& path) {
        writeFile(path, "old");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    };
    const auto makePipe = [](const QString& path) {
        // A named pipe is neither a regular file nor a folder, which is what the SYSTEM message
        // covers here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto makeFolder = [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); };
    // The order of the checks shows in the messages: a hidden name only warns and goes on,
    // folders, pipes and read-only files are refused without a question, and the question is left
    // for ordinary files. So .folder.kml gets two warnings, and .hidden.kml a warning, the
    // question and the report.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        Answer answer;
        std::vector<Message> messages;   // a "written to" message gets the path appended
        bool replaced;
    } cases[] = {
        {"readonly.kml", makeReadOnly, Answer::Yes, {warning("Sorry, that file is READONLY")}, false},
        {"pipe.kml", makePipe, Answer::Yes, {warning("Sorry, that is a SYSTEM file")}, false},
        {"folder.kml", makeFolder, Answer::Yes,
         {warning("Sorry, that is a DIRECTORY, not a file")}, false},
        {".folder.kml", makeFolder, Answer::Yes,
         {hidden, warning("Sorry, that is a DIRECTORY, not a file")}, false},
        {"kept.kml", makeFile, Answer::No, {kOverwriteQuestion}, false},
        {"replaced.kml", makeFile, Answer::Yes, {kOverwriteQuestion, written}, true},
        {".hidden.kml", makeFile, Answer::Yes, {hidden, kOverwriteQuestion, written}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        c.make(path);
        ui.messages.clear();
        ui.answers = {c.answer};
        exportTo(path);

        std::vector<Message> expected = c.messages;
        if (c.replaced)
            expected.back().text += path;
        EXPECT_EQ(ui.messages, expected);
        // Only ordinary files are read back: opening a pipe nobody writes to would block the test.
        const QByteArray content = QFileInfo(path).isFile() ? contentOf(path) : QByteArray();
        EXPECT_EQ(content.startsWith("<?xml"), c.replaced);
        EXPECT_FALSE(QFile::exists(path + ".NEW"));
    }
}

TEST_F(KmlWriterCommandsTest, ViewWritesTheDecoratedFileIntoThePrivateFolderAndOpensIt)
{
    // A file of the same name directly in the temporary directory, which the view must neither use
    // nor change.
    writeFile(folder.filePath("Wayquill Editor.kml"), "planted by someone else");
    QStringList opened;
    std::size_t messagesBeforeOpening = 0;
    const auto viewer = [&](const QString& path) {
        opened << path;
        // Taken again on the second view, so the 2 expected below means that both reports came
        // before the viewer was started.
        messagesBeforeOpening = ui.messages.size();
        return std::optional<QString>();
    };
    ViewInGoogleEarth(app, viewer);
    ViewInGoogleEarth(app, viewer);

    const QString path = viewerFile();
    EXPECT_EQ(opened, QStringList({path, path}));
    EXPECT_EQ(messagesBeforeOpening, 2u);
    EXPECT_EQ(ui.messages.back(), information("1 waypoint written to " + path));
    EXPECT_EQ(view.validations, 2);
    EXPECT_TRUE(contentOf(path).contains("<styleUrl>#msn_1</styleUrl>"));
    // The file of the earlier view is deleted first, so no backup of it is kept.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Wayquill Editor.kml"});
    // The mask covers the group and other bits of Qt's permission flags, so the owner alone may
    // have access.
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions().toInt() & 0x0077, 0);
    EXPECT_EQ(contentOf(folder.filePath("Wayquill Editor.kml")), "planted by someone else");
}

TEST_F(KmlWriterCommandsTest, ViewOpensTheFileEvenAfterAFailedWriteAndReportsAViewerThatFailed)
{
    const QString path = viewerFile();
    // The writer fills a file with the suffix .NEW first, so failing to open it stops the write.
    // The viewer is called with the final path all the same, and both failures are reported, the
    // write first.
    faultyFileSystem.failOn(FileOperation::Open, path + ".NEW", ENOSPC);
    QStringList opened;
    ViewInGoogleEarth(app, [&](const QString& p) {
        opened << p;
        return std::optional<QString>("No program is registered for KML files on this desktop.");
    });

    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(ui.messages,
              (std::vector{writeFailure(path, "Error number=28\r\nNo space left on device"),
                           information("Sorry - but that didn't work!!\r\n"
                                       "No program is registered for KML files on this desktop.")}));
}

TEST_F(KmlWriterCommandsTest, ViewStopsWhenThePrivateFolderIsNotSafe)
{
    const QString privateFolder = QFileInfo(viewerFile()).path();
    // With a file in its place the folder cannot be used, which gives errno 20. Here the viewer
    // must not start, unlike after a failed write.
    writeFile(privateFolder, "a file where the folder belongs");
    bool opened = false;
    ViewInGoogleEarth(app, [&](const QString&) {
        opened = true;
        return std::optional<QString>();
    });

    EXPECT_FALSE(opened);
    EXPECT_EQ(ui.messages,
              std::vector{writeFailure(viewerFile(), "Error number=20\r\nNot a directory")});
}

TEST_F(KmlWriterCommandsTest, WriteFailuresLeaveTheTargetAndAreNeverReportedAsWritten)
{
    // Trouble with checking or removing the stale newFile is reported under its own path, while
    // failures in opening, writing or closing it are reported under the target the user chose.
    const struct {
        FileOperation operation;
        QString path;
        int number;
        QString reportedPath;
        QString errorLines;
    } cases[] = {
        {FileOperation::Exists, newFile, EACCES, newFile, "Error number=13\r\nPermission denied"},
        {FileOperation::Remove, newFile, EBUSY, newFile,
         "Error number=16\r\nDevice or resource busy"},
        {FileOperation::Open, newFile, ENOSPC, target,
         "Error number=28\r\nNo space left on device"},
        {FileOperation::Write, newFile, ENOSPC, target,
         "Error number=28\r\nNo space left on device"},
        {FileOperation::Close, newFile, EIO, target, "Error number=5\r\nInput/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorLines.toStdString());
        writeFile(target, "old");
        // The leftover must exist, or the Remove case would have nothing to delete.
        writeFile(newFile, "stale");
        FaultyFileSystem fileSystem;
        fileSystem.failOn(c.operation, c.path, c.number, 100);
        app.fileSystem = &fileSystem;
        ui.messages.clear();

        EXPECT_FALSE(WriteKML(app, target, false));
        EXPECT_EQ(ui.messages, std::vector{writeFailure(c.reportedPath, c.errorLines)});
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(KmlWriterCommandsTest, DeclinedBackupAndFailedRenameAreNotReportedAsWritten)
{
    writeFile(target, "old");
    // Making a hard link and opening the backup file both fail, so no backup comes about and the
    // user is asked; Cancel then ends the write with the target unchanged.
    faultyFileSystem.failOn(FileOperation::HardLink, oldFile, EACCES);
    faultyFileSystem.failOn(FileOperation::Open, oldFile, EACCES);
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(WriteKML(app, target, false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Failed to create a backup copy of "));
    EXPECT_EQ(contentOf(target), "old");

    // A fresh file system without the earlier failures lets the backup succeed, so the run gets as
    // far as moving the new file onto the target.
    FaultyFileSystem renameFails;
    renameFails.failOn(FileOperation::Rename, target, EACCES);
    app.fileSystem = &renameFails;
    ui.messages.clear();
    EXPECT_FALSE(WriteKML(app, target, false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Failed to rename temporary output file "));
    EXPECT_EQ(ui.busyDepth, 0);
}

} // namespace wq
