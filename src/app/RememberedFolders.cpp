/*
 * Keeps one folder per kind of file in the settings and offers it again only while it still
 * exists.
 */
#include "app/RememberedFolders.h"

#include "context/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace wq {

namespace {

// These keys are what the settings hold, so changing one loses the folder remembered under it.
QString keyOf(FileKind kind)
{
    switch (kind) {
    case FileKind::Document: return QStringLiteral("Documents");
    case FileKind::SavedGpx: return QStringLiteral("SavedGpx");
    case FileKind::ExportedKml: return QStringLiteral("ExportedKml");
    case FileKind::ExportedGpi: return QStringLiteral("ExportedGpi");
    case FileKind::LinkTarget: return QStringLiteral("Links");
    case FileKind::GpiCollection: return QStringLiteral("Collections");
    }
    return QStringLiteral("Documents");
}

QString existingFolder(const SettingsStorage& storage, FileKind kind)
{
    const QString folder = storage.read(kFoldersSection, keyOf(kind)).value_or(QString());
    // A folder that is gone counts as unknown, but its entry stays, so it is offered again if it
    // reappears.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

} // namespace

QString startFolder(const SettingsStorage& storage, FileKind kind)
{
    const QString folder = existingFolder(storage, kind);
    return folder.isEmpty() ? existingFolder(storage, FileKind::Document) : folder;
}

void rememberFolder(SettingsStorage& storage, FileKind kind, const QString& chosenPath)
{
    // An empty path leaves the entry as it was; /trips/a.gpx stores /trips.
    if (!chosenPath.isEmpty())
        storage.write(kFoldersSection, keyOf(kind), QFileInfo(chosenPath).absolutePath());
}

} // namespace wq
