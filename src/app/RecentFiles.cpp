/*
 * Keeps the list as numbered settings keys: each change reads the whole list, edits it in memory
 * and writes every slot back, so no list is held between calls.
 */
#include "app/RecentFiles.h"

#include "context/Settings.h"
#include "context/UserInterface.h"

#include <QFileInfo>

namespace wq {

namespace {

QString keyOf(int i)
{
    // Slots count from 0 but keys from 1: slot 0 is File1.
    return QStringLiteral("File%1").arg(i + 1);
}

// Every key is written, the unused ones empty, because the storage has no removal of keys.
void storeRecentFiles(SettingsStorage& storage, const QStringList& paths)
{
    for (int i = 0; i < kRecentFileCount; ++i)
        storage.write(kRecentFilesSection, keyOf(i), i < paths.size() ? paths[i] : QString());
}

} // namespace

QStringList recentFiles(const SettingsStorage& storage)
{
    QStringList paths;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString path = storage.read(kRecentFilesSection, keyOf(i)).value_or(QString());
        // Empty slots and repeats are skipped, so gaps close at the next write.
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void addRecentFile(SettingsStorage& storage, const QString& path)
{
    QStringList paths = recentFiles(storage);
    // Removing first keeps a reopened path from appearing twice; the match is exact, letter case
    // included.
    paths.removeAll(path);
    paths.prepend(path);
    // A new path on a full list makes nine entries, and the cut drops the last.
    storeRecentFiles(storage, paths.mid(0, kRecentFileCount));
}

void removeRecentFile(SettingsStorage& storage, const QString& path)
{
    QStringList paths = recentFiles(storage);
    paths.removeAll(path);
    storeRecentFiles(storage, paths);
}

bool recentFileStillExists(UserInterface& ui, SettingsStorage& storage, const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    removeRecentFile(storage, path);
    ui.message(MessageIcon::Warning, QStringLiteral("The file\r\n") + path
                                         + QStringLiteral("\r\nno longer exists. It is taken off the Recent Files list."));
    return false;
}

} // namespace wq
