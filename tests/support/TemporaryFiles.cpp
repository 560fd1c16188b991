/*
 * Reads and writes whole files in binary mode, so line ends stay as given; the file is closed on
 * return.
 */
#include "support/TemporaryFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace wq::test {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT cannot be used in a function that returns a value, so a failure is reported and the
    // path still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(file.write(content), content.size()) << path.toStdString();
    return path;
}

} // namespace wq::test
