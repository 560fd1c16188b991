/*
 * Makes chosen file operations fail while a document is saved over an existing file, then checks
 * what the user is told and what is left on disk. The fixture hands the application a faulty file
 * system and fills the target with its previous content. A test arms a failure for an operation on
 * one path, calls WriteGPX and inspects the recorded messages, the target and the new file beside
 * it. In each test the write returns false and the target keeps its previous bytes.
 */
#include "formats/gpx/GpxWriter.h"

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

// A document being saved over its previous version while the file system misbehaves.
class GpxWriterFaultTest : public test::SavedOverTest {
protected:
    FaultyFileSystem fileSystem;

    GpxWriterFaultTest()
    {
        app.fileSystem = &fileSystem;
        writeFile(target, previous);
    }

    // Builds the whole message, icon and buttons included, so that comparing it checks more than
    // the text.
    static Message failureReport(const QString& path, int number)
    {
        return Message{"Wayquill Editor", MessageIcon::None, MessageButtons::Ok,
                       "Failed to write GPX file:\r\n\"" + path + "\"\r\nError number="
                           + QString::number(number) + "\r\n"
                           + FileError::fromNumber(number).description};
    }
};

TEST_F(GpxWriterFaultTest, WriterReportsFailuresOfTheNewFileAndKeepsTheTarget)
{
    struct Case {
        const char* what;
        FileOperation operation;
        bool staleNewFile;
        int number;
        // Handed to failOn; 5000 in the disk-full row lets the write begin before it fails, so
        // there is a partial file to clean up.
        qint64 bytesBeforeFailure;
        bool reportsNewFile;   // the report names target.NEW rather than the target
        // True only where removal itself is refused, so the stale file has to survive.
        bool newFileLeft;
    };
    const Case cases[] = {
        {"stale .NEW cannot be checked", FileOperation::Exists, false, EIO, 0, true, false},
        {"stale .NEW cannot be removed", FileOperation::Remove, true, EACCES, 0, true, true},
        {".NEW cannot be created", FileOperation::Open, false, EACCES, 0, false, false},
        {"disk fills up midway", FileOperation::Write, false, ENOSPC, 5000, false, false},
        {"forcing to disk fails", FileOperation::Close, false, EIO, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one folder, and the refused removal leaves a file that would make the
        // next row start with a stale one.
        QFile::remove(newFile);
        if (c.staleNewFile)
            writeFile(newFile, "stale");
        ui.messages.clear();
        // A new object for each row, so that a failure armed for one row cannot fire in the next.
        FaultyFileSystem faulty;
        faulty.failOn(c.operation, newFile, c.number, c.bytesBeforeFailure);
        app.fileSystem = &faulty;

        EXPECT_FALSE(WriteGPX(app));

        EXPECT_EQ(ui.messages,
                  std::vector<Message>{failureReport(c.reportsNewFile ? newFile : target, c.number)});
        EXPECT_EQ(contentOf(target), previous);
        EXPECT_EQ(QFile::exists(newFile), c.newFileLeft) << "no part of a failed write stays on disk";
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(GpxWriterFaultTest, CancelledBackupEndsWithoutSuccessMessage)
{
    fileSystem.failOn(FileOperation::HardLink, oldFile, EACCES);
    // With both the hard link and the opening of the old file refused, no backup can be made and
    // the user is asked whether to go on.
    fileSystem.failOn(FileOperation::Open, oldFile, EACCES);
    ui.answers = {Answer::Cancel};

    EXPECT_FALSE(WriteGPX(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.endsWith("Continue anyway?"));
    EXPECT_EQ(contentOf(target), previous);
    // Unlike a failed write of the new file, a cancelled backup leaves that file in place.
    EXPECT_TRUE(QFile::exists(newFile));
}

TEST_F(GpxWriterFaultTest, FailedFinalRenameEndsWithoutSuccessMessage)
{
    fileSystem.failOn(FileOperation::Rename, target, EBUSY);

    EXPECT_FALSE(WriteGPX(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Failed to rename temporary output file "));
    EXPECT_TRUE(ui.messages[0].text.endsWith("File left as " + newFile));
    EXPECT_EQ(contentOf(target), previous);
    // The closing tag shows that the file left behind was written to its end.
    EXPECT_TRUE(contentOf(newFile).endsWith("</gpx>\r\n"));
}

} // namespace
} // namespace wq
