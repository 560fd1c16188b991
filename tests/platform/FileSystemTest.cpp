/*
 * Runs the file system layer against real temporary folders and compares the outcome with errno
 * values and bytes on disk. The private folder tests read permissions back, the output tests read
 * content back, and the last test separates a missing file from other failures. An empty
 * FileResult stands for success throughout, so EXPECT_FALSE on one means the call worked.
 */
#include "platform/FileSystem.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthersRights = QFile::ReadGroup | QFile::WriteGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// QFile::permissions also reports the User bits, which describe the current user's rights. Masking
// them out leaves owner, group and others, so the result compares directly with kOwnerOnly.
QFile::Permissions ownerAndOthers(const QString& path)
{
    return QFile::permissions(path) & (kOwnerOnly | kOthersRights);
}

using test::contentOf;

TEST(FileSystemTest, PrivateTempFolderIsCreatedForTheOwnerOnly)
{
    const QString folder = privateTempFolder();

    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).path(), QDir::tempPath());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ownerAndOthers(folder), kOwnerOnly);
    // A second call meets the folder the first one made and must accept it under the same path.
    EXPECT_EQ(privateTempFolder(), folder);
}

// Anything another user could have planted or could still change is refused.
TEST(FileSystemTest, PrivateFolderRefusesWhatOthersCouldReach)
{
    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkdir("shared");
    QFile::setPermissions(dir.filePath("shared"), kOwnerOnly | QFile::ReadOther | QFile::ExeOther);
    dir.mkdir("private");
    QFile::setPermissions(dir.filePath("private"), kOwnerOnly);
    // The link leads to a folder that is accepted by its own name, so ENOTDIR can come only from
    // the link itself.
    QFile::link(dir.filePath("private"), dir.filePath("link"));
    test::writeFile(dir.filePath("plain"), {});

    const struct {
        const char* name;
        FileResult expected;
    } cases[] = {
        {"shared", FileError::fromNumber(EACCES)},
        {"link", FileError::fromNumber(ENOTDIR)},
        {"plain", FileError::fromNumber(ENOTDIR)},
        {"private", std::nullopt},
        {"new", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makePrivateFolder(dir.filePath(c.name)), c.expected);
    }
    EXPECT_EQ(ownerAndOthers(dir.filePath("new")), kOwnerOnly);
}

TEST(FileSystemTest, OutputFileWritesEveryByteAcrossBuffers)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("big.gpx");
    QByteArray content;
    // A period of 251 doesn't divide a power-of-two buffer size, so a lost or repeated buffer
    // would shift the pattern and show up in the comparison.
    for (int i = 0; i < 200000; ++i)
        content.append(char(i % 251));

    const FileResult result = writeOutputFile(
        path,
        [&](OutputFile& file) {
            // Three bytes first put the large second write at an uneven offset.
            file.write(content.first(3));
            file.write(content.sliced(3));
        },
        realFileSystem());

    EXPECT_FALSE(result);
    EXPECT_EQ(contentOf(path), content);
}

TEST(FileSystemTest, OutputFileIsNeverOpenedThroughASymbolicLink)
{
    QTemporaryDir folder;
    const QString victim = folder.filePath("victim");
    test::writeFile(victim, "keep");
    QFile::link(victim, folder.filePath("link"));

    const OpenedOutput opened = realFileSystem().openOutput(folder.filePath("link"));

    EXPECT_EQ(opened.error, FileError::fromNumber(ELOOP));
    EXPECT_EQ(contentOf(victim), "keep");
}

TEST(FileSystemTest, MissingFileIsToldApartFromOtherFailures)
{
    QTemporaryDir folder;
    FileSystem& fs = realFileSystem();
    const QString missing = folder.filePath("missing");

    const FileResult removed = fs.remove(missing);
    // The lines below dereference the result, so an empty one has to stop the test here.
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->isMissingFile());
    EXPECT_EQ(removed->description, "No such file or directory");
    EXPECT_TRUE(fs.rename(missing, folder.filePath("b"))->isMissingFile());
    EXPECT_TRUE(fs.hardLink(missing, folder.filePath("b"))->isMissingFile());
    EXPECT_FALSE(fs.remove(folder.path())->isMissingFile());

    EXPECT_FALSE(fs.exists(missing).exists);
    EXPECT_FALSE(fs.exists(missing).error);
    // The link's target doesn't exist, yet the answer is true: the name itself counts, not what it
    // leads to.
    QFile::link(missing, folder.filePath("dangling"));
    EXPECT_TRUE(fs.exists(folder.filePath("dangling")).exists);
}

} // namespace
} // namespace wq
