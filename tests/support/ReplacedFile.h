#pragma once

#include <QString>
#include <QTemporaryDir>

namespace wq::test {

// A file in a temporary folder that a save replaces, with the names the replacement uses beside
// it.
struct ReplacedFile {
    explicit ReplacedFile(const QString& name) : target(folder.filePath(name)) {}

    QTemporaryDir folder;
    const QString target;
    const QString newFile = target + QStringLiteral(".NEW");
    const QString oldFile = target + QStringLiteral(".OLD");
};

} // namespace wq::test
