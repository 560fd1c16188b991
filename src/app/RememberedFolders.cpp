#include "app/RememberedFolders.h"

#include "context/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace wq {

namespace {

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

template <typename Request>
Request inRememberedFolder(const SettingsStorage& storage, Request request)
{
    if (request.initialDirectory.isEmpty())
        request.initialDirectory = startFolder(storage, request.kind);
    return request;
}

QString existingFolder(const SettingsStorage& storage, FileKind kind)
{
    const QString folder = storage.read(kFoldersSection, keyOf(kind)).value_or(QString());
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
    if (!chosenPath.isEmpty())
        storage.write(kFoldersSection, keyOf(kind), QFileInfo(chosenPath).absolutePath());
}

std::optional<OpenDialogResult> FolderRememberingInterface::askOpenFile(const OpenDialogRequest& request)
{
    const std::optional<OpenDialogResult> chosen = ui_.askOpenFile(inRememberedFolder(folders_, request));
    if (chosen)
        rememberFolder(folders_, request.kind, chosen->path);
    return chosen;
}

std::optional<QString> FolderRememberingInterface::askSaveFile(const SaveDialogRequest& request)
{
    const std::optional<QString> chosen = ui_.askSaveFile(inRememberedFolder(folders_, request));
    if (chosen)
        rememberFolder(folders_, request.kind, *chosen);
    return chosen;
}

} // namespace wq
