#pragma once

#include <QString>
#include <QStringList>

namespace wq {

class SettingsStorage;
class UserInterface;

// The files last opened or saved, newest first, kept in the settings file's own section so that
// every window of the program sees the same list.
inline constexpr int kRecentFileCount = 8;
inline const QString kRecentFilesSection = QStringLiteral("RecentFiles");

QStringList recentFiles(const SettingsStorage& storage);
// Puts `path` at the top of the list, once, dropping the oldest beyond the eighth.
void addRecentFile(SettingsStorage& storage, const QString& path);
void removeRecentFile(SettingsStorage& storage, const QString& path);
// Whether a file chosen from the list is there to open; one that no longer exists leaves the
// list, with a message that says so.
bool recentFileStillExists(UserInterface& ui, SettingsStorage& storage, const QString& path);

} // namespace wq
