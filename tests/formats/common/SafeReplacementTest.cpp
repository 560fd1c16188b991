/*
 * Exercises replaceWithNewFile, which writes the content under a temporary name, keeps the
 * previous target as a backup and then renames the new file over the target. A failure before the
 * backup leaves the target as it was; a failed backup is put to the user, who may go on without
 * one. The fixture supplies the paths and a save shortcut, the scripted user interface gives the
 * answers and records the messages, and the faulty file system injects errors and logs operations.
 */
#include "formats/common/SafeReplacement.h"
#include "support/FaultyFileSystem.h"
#include "support/ReplacedFile.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::contentOf;
using test::FaultyFileSystem;
using test::FileOperation;
using test::writeFile;

// Read and search rights stay set in both cases, so the folder can still be listed and its files
// read while it refuses new names.
void setFolderWritable(const QString& folder, bool writable)
{
    QFile::Permissions rights = QFile::ReadOwner | QFile::ExeOwner;
    if (writable)
        rights |= QFile::WriteOwner;
    QFile::setPermissions(folder, rights);
}

// save uses the shared fileSystem. Tests that loop over cases make a FaultyFileSystem per round
// instead, so that a fault or log entry from one case does not reach the next.
class SafeReplacementTest : public testing::Test, protected test::ReplacedFile {
protected:
    test::ScriptedUserInterface ui;
    FaultyFileSystem fileSystem;

    SafeReplacementTest() : ReplacedFile(QStringLiteral("Cafes.gpx")) {}
    // This body runs before the base class is destroyed, so the temporary folder is writable again
    // by the time it has to be deleted.
    ~SafeReplacementTest() override { setFolderWritable(folder.path(), true); }

    ReplacementOutcome save(const QByteArray& content)
    {
        return replaceWithNewFile(
            target, [content](OutputFile& file) { file.write(content); }, ui, fileSystem);
    }

    QStringList entries() const
    {
        // System also lists broken links and pipes, and Hidden lists dot names, so a leftover of
        // either kind would show.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                 | QDir::NoDotAndDotDot,
                                             QDir::Name);
    }

    QString backupQuestion(const QString& errorLines) const
    {
        return "Failed to create a backup copy of " + target + "\r\nas " + oldFile + "\r\n\r\n"
            + errorLines + "\r\n\r\nContinue anyway?";
    }

    QString renameFailure(const QString& errorLines) const
    {
        return "Failed to rename temporary output file " + newFile + "\r\nto " + target
            + "\r\n\r\n" + errorLines + "\r\n\r\nFile left as " + newFile;
    }
};

TEST_F(SafeReplacementTest, NewNameLeavesOnlyTheTargetWithoutAsking)
{
    EXPECT_TRUE(save("first").succeeded());

    EXPECT_EQ(entries(), QStringList{"Cafes.gpx"});
    EXPECT_EQ(contentOf(target), "first");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SafeReplacementTest, SavingTwiceKeepsTheFirstOutputAsOld)
{
    save("first");
    EXPECT_TRUE(save("second").succeeded());

    EXPECT_EQ(entries(), (QStringList{"Cafes.gpx", "Cafes.gpx.OLD"}));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(oldFile), "first");
    EXPECT_TRUE(ui.messages.empty());
}

// A stale name is removed, not written through: were it a link, the file it points at is safe.
TEST_F(SafeReplacementTest, StaleNewFileIsRemovedBeforeWriting)
{
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.txt"));
    writeFile(elsewhere, "precious");
    // If newFile were opened as it stands, the write would follow this symbolic link and overwrite
    // elsewhere.txt.
    ASSERT_TRUE(QFile::link(elsewhere, newFile));

    EXPECT_TRUE(save("new").succeeded());

    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(contentOf(elsewhere), "precious");
    EXPECT_FALSE(QFile::exists(newFile));
}

// Either the check for a stale file or its removal fails. Both must end at PrepareTemporary,
// before the body runs, with the target and the stale file as they were.
TEST_F(SafeReplacementTest, StaleNewFileThatCannotBeRemovedStopsBeforeWriting)
{
    writeFile(target, "old");
    writeFile(newFile, "stale");
    const struct {
        FileOperation operation;
        int number;
        QString description;
    } cases[] = {
        {FileOperation::Exists, EACCES, "Permission denied"},
        {FileOperation::Remove, EBUSY, "Device or resource busy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        FaultyFileSystem faulty;
        faulty.failOn(c.operation, newFile, c.number);
        bool bodyRan = false;

        const ReplacementOutcome outcome = replaceWithNewFile(
            target, [&](OutputFile&) { bodyRan = true; }, ui, faulty);

        EXPECT_EQ(outcome.failedStep, ReplacementStep::PrepareTemporary);
        ASSERT_TRUE(outcome.error);
        // The message names newFile, since that is the file in the way; a failed write names the
        // target instead.
        EXPECT_EQ(writeFailureMessage(outcome.messagePath, *outcome.error),
                  "Failed to write GPX file:\r\n\"" + newFile + "\"\r\nError number="
                      + QString::number(c.number) + "\r\n" + c.description);
        EXPECT_FALSE(bodyRan);
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(contentOf(newFile), "stale");
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Not even part of the new file is left behind.
TEST_F(SafeReplacementTest, FailedWriteLeavesTargetUntouchedAndNamesIt)
{
    const struct {
        FileOperation operation;
        int number;
    } cases[] = {
        {FileOperation::Open, EACCES},
        {FileOperation::Write, ENOSPC}, // the disk fills up midway
        {FileOperation::Close, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        writeFile(target, "old");
        QFile::remove(newFile);
        FaultyFileSystem faulty;
        faulty.failOn(c.operation, newFile, c.number, 5);

        // The body does not look at the result of its writes, so replaceWithNewFile has to learn
        // of the failure itself before it touches the target.
        const ReplacementOutcome outcome = replaceWithNewFile(
            target,
            [](OutputFile& file) {
                file.write("first part, ");
                file.write("second part");
            },
            ui, faulty);

        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.failedStep, ReplacementStep::WriteTemporary);
        EXPECT_EQ(outcome.error, FileError::fromNumber(c.number));
        EXPECT_EQ(outcome.messagePath, target);
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(contentOf(newFile), "<missing>");
        // The backup is made after the new file is complete, so a failed write has not created
        // one.
        EXPECT_FALSE(QFile::exists(oldFile));
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(writeFailureMessage(target, FileError::fromNumber(ENOSPC)),
              "Failed to write GPX file:\r\n\"" + target
                  + "\"\r\nError number=28\r\nNo space left on device");
}

// An old backup that is a folder can neither be removed nor replaced by the target.
TEST_F(SafeReplacementTest, CancelledBackupQuestionLeavesTargetAndNewFile)
{
    writeFile(target, "old");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Cafes.gpx.OLD")));
    ui.answers = {Answer::Cancel};

    const ReplacementOutcome outcome = save("new");

    EXPECT_EQ(outcome.failedStep, ReplacementStep::BackupTarget);
    // Cancelling gives a failed step without an error; the question has already shown the reason.
    // A caller must therefore look at failedStep, not at error alone.
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(contentOf(newFile), "new");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              (Message{"Wayquill Editor", MessageIcon::Warning, MessageButtons::OkCancel,
                       backupQuestion("The error number was 21\r\nError: Is a directory")}));
}

// The folder turns read-only once the new file is open: no backup, and after OK no rename.
TEST_F(SafeReplacementTest, ReadOnlyFolderAsksThenLeavesTheNewFile)
{
    writeFile(target, "old");
    // Where a read-only folder does not stop writes, error 13 is injected instead: on the backup
    // as a link, on the backup as a copy and on the final rename.
    if (!test::readOnlyFoldersRefuseWrites()) {
        fileSystem.failOn(FileOperation::HardLink, oldFile, EACCES);
        fileSystem.failOn(FileOperation::Open, oldFile, EACCES);
        fileSystem.failOn(FileOperation::Rename, target, EACCES);
    }
    ui.answers = {Answer::Ok};

    const ReplacementOutcome outcome = replaceWithNewFile(
        target,
        [this](OutputFile& file) {
            file.write("new");
            // A file that is already open stays writable, so the write succeeds and the first step
            // to fail is the backup, which needs a new name in the folder.
            setFolderWritable(folder.path(), false);
        },
        ui, fileSystem);

    EXPECT_EQ(outcome.failedStep, ReplacementStep::FinishReplacement);
    const QString errorLines = "The error number was 13\r\nError: Permission denied";
    EXPECT_EQ(ui.messages,
              (std::vector<Message>{
                  {"Wayquill Editor", MessageIcon::Warning, MessageButtons::OkCancel,
                   backupQuestion(errorLines)},
                  {"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                   renameFailure(errorLines)}}));
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(contentOf(newFile), "new");
    EXPECT_EQ(contentOf(oldFile), "<missing>");
}

// Where no second name can be made (FAT), the backup is a copy and the target stays in place
// until the new file replaces it.
TEST_F(SafeReplacementTest, WithoutHardLinksTheBackupIsACopy)
{
    // These four errors say that a link cannot be made here, and each must lead to a copy instead
    // of a question.
    for (int number : {EPERM, EXDEV, EOPNOTSUPP, EMLINK}) {
        SCOPED_TRACE(number);
        FaultyFileSystem noLinks;
        noLinks.failOn(FileOperation::HardLink, oldFile, number);
        writeFile(target, "old");

        EXPECT_TRUE(replaceWithNewFile(
                        target, [](OutputFile& file) { file.write("new"); }, ui, noLinks)
                        .succeeded());

        EXPECT_EQ(contentOf(target), "new");
        EXPECT_EQ(contentOf(oldFile), "old");
        const std::vector<std::pair<FileOperation, QString>> lastSteps = {
            {FileOperation::HardLink, oldFile}, {FileOperation::Open, oldFile}, {FileOperation::Rename, target}};
        // Comparing from the back looks at the last three entries alone, so what was logged before
        // the link attempt does not matter.
        EXPECT_TRUE(std::equal(lastSteps.rbegin(), lastSteps.rend(), noLinks.log.rbegin()));
    }
    EXPECT_TRUE(ui.messages.empty());

    // The disk fills up while copying: no part of a backup is left, and the user is asked.
    fileSystem.failOn(FileOperation::HardLink, oldFile, EXDEV);
    fileSystem.failOn(FileOperation::Write, oldFile, ENOSPC, 1);
    ui.answers = {Answer::Cancel};
    save("newer");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              backupQuestion("The error number was 28\r\nError: No space left on device"));
    EXPECT_EQ(contentOf(target), "new");
    // The loop left a backup holding "old". It is gone too, because the old name is cleared before
    // the new backup is tried.
    EXPECT_EQ(contentOf(oldFile), "<missing>");
}

TEST_F(SafeReplacementTest, TargetNameAlwaysHoldsACompleteFile)
{
    save("first");
    QByteArray targetBeforeFinalRename;
    // Set after the first save, so it sees just the second one's rename. The variable stays empty
    // if the hook does not run, so comparing it with "first" proves that it did.
    fileSystem.beforeOperation = [&](FileOperation operation, const QString& path) {
        if (operation == FileOperation::Rename && path == target)
            targetBeforeFinalRename = contentOf(target);
    };
    fileSystem.log.clear();

    EXPECT_TRUE(save("second").succeeded());

    EXPECT_EQ(targetBeforeFinalRename, "first");
    // No step moves the target away: the hard link gives the old content a second name, and the
    // last rename swaps the new file in. Writes and closes do not appear in the log.
    const std::vector<std::pair<FileOperation, QString>> expected = {
        {FileOperation::Exists, newFile}, {FileOperation::Open, newFile},
        {FileOperation::Remove, oldFile}, {FileOperation::HardLink, oldFile},
        {FileOperation::Rename, target}};
    EXPECT_EQ(fileSystem.log, expected);
}

} // namespace
} // namespace wq
