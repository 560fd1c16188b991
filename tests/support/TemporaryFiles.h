#pragma once

#include <QByteArray>
#include <QString>

namespace wq::test {

// The whole file, or "<missing>" when it cannot be read, so a missing file never passes for an
// empty one.
QByteArray contentOf(const QString& path);

// Makes the file hold exactly these bytes; gives its path back.
QString writeFile(const QString& path, const QByteArray& content);

} // namespace wq::test
