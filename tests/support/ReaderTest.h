#pragma once

#include "support/AppFixture.h"

#include <QTemporaryDir>

namespace wq::test {

// A fixture for reading files into the program: a folder for the files and what a read leaves to
// look at.
class ReaderTest : public AppTest<> {
protected:
    QTemporaryDir dir;

    // Writes the file into the folder; gives its path.
    QString write(const QString& name, const QByteArray& bytes);

    WaypointRecord at(int position) const;
    QStringList names() const;

    // What every failed open (not a merge) leaves behind: no document at all.
    void expectNoDocument() const;
};

} // namespace wq::test
