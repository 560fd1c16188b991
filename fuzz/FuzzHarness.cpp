#include "FuzzHarness.h"

// Shared with the tests; neither header brings in GoogleTest.
#include "support/FirstButtonAnswer.h"
#include "support/OpenDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace wq::fuzz {

Answer SilentUserInterface::showMessage(const Message& message)
{
    return test::firstButtonAnswer(message.buttons);
}

void SilentUserInterface::exitProcess(int exitCode)
{
    std::fprintf(stderr, "the program ended itself with code %d\n", exitCode);
    std::abort();
}

namespace {

// One folder for the whole run; the program's own temporary files (the CSV working copy) go
// there too, so nothing is left in the shared temporary folder.
const QString& privateFolder()
{
    static QTemporaryDir* folder = [] {
        auto* dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/wayquill-fuzz-XXXXXX"));
        if (!dir->isValid())
            std::abort();
        qputenv("TMPDIR", dir->path().toUtf8());
        return dir;
    }();
    static const QString path = folder->path();
    return path;
}

void writeWhole(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "inconsistent document: %s\n", what);
        std::abort();
    }
}

// What every reader promises whatever the file holds.
void checkConsistent(const AppContext& app)
{
    check(app.document.WaypointCount == app.store.count(), "count differs from the store");
    check(app.store.count() <= 32767, "more waypoints than the limit");
    check(app.document.CurrentIndex <= app.store.count(), "current position outside the store");
}

void readInto(AppContext& app, const QString& path, Reader read)
{
    app.document.FileName = path;
    read(app);
    checkConsistent(app);
}

} // namespace

void readBytesAsFile(QByteArrayView bytes, const QString& extension, Reader read)
{
    const QString path = privateFolder() + QStringLiteral("/input") + extension;
    writeWhole(path, bytes);

    SilentUserInterface ui;
    HeadlessDocumentView view;
    {
        AppContext app{ui, view};
        readInto(app, path, read);
    }
    AppContext app{ui, view};
    test::openDocument(app, {QStringLiteral("Kept")});
    app.document.Merging = true;
    app.settings.AutoRename = true;
    readInto(app, path, read);
    check(app.store.contains(QStringLiteral("Kept")), "a merge lost the document's waypoint");
}

} // namespace wq::fuzz
