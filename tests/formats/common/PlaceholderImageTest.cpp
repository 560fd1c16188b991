/*
 * Checks the bytes that placeholderImageContent returns and how ensurePlaceholderImage puts them
 * on disk. The image is written when the path is free, and an existing file is kept even if it
 * holds something else. A refusal becomes one message to the user, with no file left at the path.
 */
#include "formats/common/PlaceholderImage.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::contentOf;

TEST(PlaceholderImageTest, IsAJpegStreamFollowedByFourZerosAndALineEnd)
{
    const QByteArray content = placeholderImageContent();

    ASSERT_EQ(content.size(), 338);
    EXPECT_EQ(content.first(2), QByteArray("\xff\xd8"));
    EXPECT_EQ(content.sliced(330, 2), QByteArray("\xff\xd9"));
    // The length is passed because a plain literal would end at its first zero byte. The sizes add
    // up: 330 + 2 for the end marker + 6 gives 338.
    EXPECT_EQ(content.sliced(332), QByteArray("\0\0\0\0\r\n", 6));
    EXPECT_EQ(content.indexOf("\xff\xd9"), 330);
}

TEST(PlaceholderImageTest, IsWrittenOnceAndThenLeftAlone)
{
    QTemporaryDir root;
    // The wayquill folder does not exist yet, so the first call has to create it as well.
    const QString path = QDir(root.path()).filePath("wayquill/PlaceHolder.jpg");
    test::ScriptedUserInterface ui;

    ensurePlaceholderImage(path, ui, realFileSystem());
    EXPECT_EQ(contentOf(path), placeholderImageContent());

    test::writeFile(path, "mine");
    ensurePlaceholderImage(path, ui, realFileSystem());

    EXPECT_EQ(contentOf(path), "mine");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(PlaceholderImageTest, UnwritableFolderIsReportedOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("PlaceHolder.jpg");
    test::FaultyFileSystem fileSystem;
    // Root can write to a read-only folder, so in such a case the same error 13 is injected when
    // the file is opened.
    if (test::readOnlyFoldersRefuseWrites())
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    else
        fileSystem.failOn(test::FileOperation::Open, path, EACCES);
    test::ScriptedUserInterface ui;

    ensurePlaceholderImage(path, ui, fileSystem);

    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Message expected{"Wayquill Editor", MessageIcon::None, MessageButtons::Ok,
                           "Failed to create temporary JPEG:\r\n\"" + path
                               + "\"\r\nError number=13\r\nPermission denied"};
    EXPECT_EQ(ui.messages, std::vector<Message>{expected});
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PlaceholderImageTest, FolderOthersCanReachIsNotUsed)
{
    QTemporaryDir folder;
    // The owner could write here, but others can too, so the folder is refused with the same
    // message as a failed write.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             | QFile::WriteOther | QFile::ExeOther);
    const QString path = folder.filePath("PlaceHolder.jpg");
    test::ScriptedUserInterface ui;

    ensurePlaceholderImage(path, ui, realFileSystem());

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Failed to create temporary JPEG:\r\n\"" + path
                                       + "\"\r\nError number=13\r\nPermission denied");
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace wq
