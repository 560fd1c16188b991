/*
 * Checks how readFileAttributes classifies real entries in a temporary folder: a plain file, a dot
 * file, a named pipe, the folder itself and a name that does not exist.
 */
#include "platform/FileSystem.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wq {

TEST(FileAttributes, MapsFilesFoldersHiddenNamesAndPipes)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("a.gpx");
    const QString hidden = dir.filePath(".b.gpx");
    const QString pipe = dir.filePath("pipe.gpx");
    for (const QString& path : {plain, hidden})
        test::writeFile(path, {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const auto a = readFileAttributes(plain);
    EXPECT_FALSE(a.error);
    EXPECT_FALSE(a.attributes.hidden || a.attributes.system || a.attributes.directory);
    EXPECT_TRUE(readFileAttributes(hidden).attributes.hidden);
    EXPECT_TRUE(readFileAttributes(pipe).attributes.system);
    EXPECT_TRUE(readFileAttributes(dir.path()).attributes.directory);
    const auto missing = readFileAttributes(dir.filePath("none.gpx"));
    // Asserted rather than expected, because the next line dereferences the error.
    ASSERT_TRUE(missing.error);
    EXPECT_TRUE(missing.error->isMissingFile());

    // The owner keeps the right to read but loses the right to write, and that must show as
    // readOnly.
    QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(readFileAttributes(plain).attributes.readOnly);
}

} // namespace wq
