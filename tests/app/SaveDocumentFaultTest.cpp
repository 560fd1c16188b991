/*
 * Saves over an existing file while chosen file operations fail, and checks what is left on disk
 * and what the user is told. A save writes the complete new version to a .NEW file, keeps the
 * previous one as .OLD and then renames .NEW over the target. Each fault hits one of these steps,
 * and until the last one succeeds the target must hold its previous content. The faults are set on
 * a file system object that the application context points to.
 */
#include "app/FileCommands.h"
#include "formats/kml/KmlWriter.h"
#include "support/FaultyFileSystem.h"
#include "support/SavedOverTest.h"
#include "support/TemporaryFiles.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::contentOf;
using test::FaultyFileSystem;
using test::FileOperation;
using test::writeFile;

// File|Save of a changed document over its previous version while the file system misbehaves.
class SaveDocumentFaultTest : public test::SavedOverTest {
protected:
    // A loaded, changed document, so that a save has work to do and the changed mark can be seen
    // to stay or go.
    SaveDocumentFaultTest()
    {
        DocumentState& doc = app.document;
        doc.Loaded = true;
        doc.Changed = true;
        doc.WaypointCount = doc.SelectedCount = 200;
        doc.CurrentIndex = 1;
    }

    // Looks through all the messages, since a success may follow a question.
    bool anyMessageReportsSuccess() const
    {
        for (const Message& m : ui.messages)
            if (m.text.contains(" written to "))
                return true;
        return false;
    }
};

TEST_F(SaveDocumentFaultTest, FailedSaveKeepsTheTargetAndTheChangedMark)
{
    // One failing operation: the path it applies to, the error number it gives, and how many bytes
    // still get through first.
    struct Fault {
        FileOperation operation;
        QString path;
        int number;
        qint64 bytesBeforeFailure;
    };
    // The backup row needs two faults, as .OLD must fail both as a hard link and as a newly opened
    // file. The rename fault is set on the path renamed to. The last column tells whether .NEW
    // ends up whole: a failed write leaves it incomplete, a later failure does not touch it.
    const struct {
        const char* what;
        std::vector<Fault> faults;
        std::deque<Answer> answers;
        QString firstLine;
        bool newFileComplete;
    } cases[] = {
        {".NEW cannot be created", {{FileOperation::Open, newFile, EACCES, 0}}, {},
         "Failed to write GPX file:", false},
        {"disk full midway", {{FileOperation::Write, newFile, ENOSPC, 4096}}, {},
         "Failed to write GPX file:", false},
        {"backup fails and the user cancels",
         {{FileOperation::HardLink, oldFile, EACCES, 0}, {FileOperation::Open, oldFile, EACCES, 0}},
         {Answer::Cancel}, "Failed to create a backup copy of " + target, true},
        {"final rename fails", {{FileOperation::Rename, target, EBUSY, 0}}, {},
         "Failed to rename temporary output file " + newFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same files. The complete .NEW left by the backup row would
        // otherwise satisfy the rename row without a write.
        writeFile(target, previous);
        QFile::remove(newFile);
        // New for each row, so the faults of one do not add to the next, and the context is
        // pointed at it again.
        FaultyFileSystem fileSystem;
        for (const Fault& f : c.faults)
            fileSystem.failOn(f.operation, f.path, f.number, f.bytesBeforeFailure);
        app.fileSystem = &fileSystem;
        ui.messages.clear();
        ui.answers = c.answers;

        EXPECT_FALSE(SaveDocument(app));

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.section("\r\n", 0, 0), c.firstLine);
        EXPECT_FALSE(anyMessageReportsSuccess());
        EXPECT_EQ(contentOf(target), previous);
        EXPECT_EQ(contentOf(newFile).endsWith("</gpx>\r\n"), c.newFileComplete);
        EXPECT_TRUE(app.document.Changed);
        // Each start of the busy state was matched by an end, on the failing paths too.
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(SaveDocumentFaultTest, BackupRefusedButAcceptedPutsTheCompleteNewFileInPlace)
{
    writeFile(target, previous);
    FaultyFileSystem fileSystem;
    fileSystem.failOn(FileOperation::HardLink, oldFile, EACCES);
    fileSystem.failOn(FileOperation::Open, oldFile, EACCES);
    app.fileSystem = &fileSystem;
    // Answers the question whether to continue without a backup; the table above has the same
    // faults with Cancel.
    ui.answers = {Answer::Ok};

    EXPECT_TRUE(SaveDocument(app));

    // The question about the backup, then the report of success.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.endsWith("Continue anyway?"));
    EXPECT_TRUE(anyMessageReportsSuccess());
    EXPECT_TRUE(contentOf(target).endsWith("</gpx>\r\n"));
    EXPECT_EQ(contentOf(target).count("<wpt "), 200);
    // The .NEW file became the target by renaming, so nothing remains under its name.
    EXPECT_FALSE(QFile::exists(newFile));
    EXPECT_FALSE(app.document.Changed);
}

TEST_F(SaveDocumentFaultTest, KmlFinalRenameFailureLeavesTheCompleteNewFileBeside)
{
    const QString kml = folder.filePath(QStringLiteral("Cafes.kml"));
    writeFile(kml, previous);
    FaultyFileSystem fileSystem;
    // Only the last step fails; writing .NEW and making the backup go through.
    fileSystem.failOn(FileOperation::Rename, kml, EBUSY);
    app.fileSystem = &fileSystem;

    EXPECT_FALSE(WriteKML(app, kml, true));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.endsWith("File left as " + kml + ".NEW"));
    EXPECT_EQ(contentOf(kml), previous);
    EXPECT_TRUE(contentOf(kml + ".NEW").trimmed().endsWith("</kml>"));
    // The backup is made before the final rename and leaves the original in place, so both hold
    // the previous content.
    EXPECT_EQ(contentOf(kml + ".OLD"), previous);
}

} // namespace
} // namespace wq
