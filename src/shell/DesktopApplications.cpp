/*
 * Finds out from the files in the freedesktop folders whether a program is registered for a type,
 * and turns the answer into a message for the user. hasApplicationFor first goes through the
 * mimeapps.list files, where a named id must lead to a usable entry, and then searches the desktop
 * entries themselves for the type. viewerFailureCause derives the type from the file's name and
 * picks its message by that search. The lists and entries are read again on each call, so a
 * program installed in between counts at the next one.
 */
#include "shell/DesktopApplications.h"

#include "shell/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>

namespace wq {

namespace {

const QString kEntryGroup = QStringLiteral("Desktop Entry");

// A file that cannot be opened reads as empty text, so a missing list or entry needs no check of
// its own in the callers.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Empty parts are dropped, so the closing ';' adds no item: "a.desktop; b.desktop;" gives
// "a.desktop" and "b.desktop". A missing value gives an empty list.
QStringList listValue(const std::optional<QString>& value)
{
    QStringList items = value.value_or(QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

QStringList applicationFolders(const AssociationFolders& folders)
{
    QStringList found{QDir(folders.dataHome).filePath(QStringLiteral("applications"))};
    for (const QString& dir : folders.systemDataDirs)
        found << QDir(dir).filePath(QStringLiteral("applications"));
    return found;
}

// A missing file fails here too, because readText returns empty text for it.
bool isUsableEntry(const QString& path)
{
    const QString text = readText(path);
    return !text.isEmpty() && desktopEntryValue(text, kEntryGroup, QStringLiteral("Hidden")) != QStringLiteral("true");
}

bool entryListsType(const QString& path, const QStringList& types)
{
    const QString text = readText(path);
    if (desktopEntryValue(text, kEntryGroup, QStringLiteral("Hidden")) == QStringLiteral("true"))
        return false;
    const QStringList listed = listValue(desktopEntryValue(text, kEntryGroup, QStringLiteral("MimeType")));
    return std::any_of(types.cbegin(), types.cend(), [&listed](const QString& type) { return listed.contains(type); });
}

bool entryExists(const QString& id, const QStringList& folders)
{
    return std::any_of(folders.cbegin(), folders.cend(),
                       [&id](const QString& folder) { return isUsableEntry(QDir(folder).filePath(id)); });
}

// An id counts only when entryExists finds its entry in one of the folders, so a list that still
// names an uninstalled program does not make the type look handled.
bool mimeAppsListNames(const QString& path, const QStringList& types, const QStringList& folders)
{
    const QString text = readText(path);
    if (text.isEmpty())
        return false;
    for (const QString& group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
        for (const QString& type : types) {
            const QStringList ids = listValue(desktopEntryValue(text, group, type));
            if (std::any_of(ids.cbegin(), ids.cend(), [&folders](const QString& id) { return entryExists(id, folders); }))
                return true;
        }
    }
    return false;
}

} // namespace

bool hasApplicationFor(const QString& mimeType, const AssociationFolders& folders)
{
    // An entry may list the type under another of its names, so the aliases are searched as well.
    QStringList types{mimeType};
    types << QMimeDatabase().mimeTypeForName(mimeType).aliases();
    const QStringList applications = applicationFolders(folders);
    // One match is enough, so the order of the lists only decides how soon the search ends.
    QStringList lists{QDir(folders.configHome).filePath(QStringLiteral("mimeapps.list"))};
    for (const QString& folder : applications)
        lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    if (std::any_of(lists.cbegin(), lists.cend(),
                    [&](const QString& list) { return mimeAppsListNames(list, types, applications); }))
        return true;
    for (const QString& folder : applications) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            if (entryListsType(entries.next(), types))
                return true;
        }
    }
    return false;
}

QString viewerFailureCause(const QString& path, const AssociationFolders& folders)
{
    // MatchExtension goes by the name alone and leaves the content unread.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString kind = QFileInfo(path).suffix().toUpper();
    if (!hasApplicationFor(type.name(), folders))
        return QStringLiteral("No program is registered for %1 files on this desktop: install one that shows "
                              "them (such as Google Earth), or show the waypoints in the Map window "
                              "(Tools|Map, F5).")
            .arg(kind);
    // The cause is reached by elimination: a program is registered, so the message points to the
    // launcher.
    return QStringLiteral("The desktop found no launcher (xdg-open) to start the program registered for %1 "
                          "files: install xdg-utils, or show the waypoints in the Map window (Tools|Map, F5).")
        .arg(kind);
}

} // namespace wq
