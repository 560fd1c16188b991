/*
 * Registers the program as handler of a file type by writing three files below the user's
 * freedesktop folders: a desktop entry, a MIME package when the system has no matching definition,
 * and a line in mimeapps.list. RegisterExtension writes them and then has the desktop's caches
 * rebuilt; UnregisterExtension takes the same three back and rebuilds only after a change. The
 * shared mimeapps.list is edited line by line through MimeAppsList, so that the user's other
 * entries survive. isRegisteredFor reads the command back from the entry, and
 * DesktopFileAssociation binds all this to the .gpx type and one program path.
 */
#include "shell/FileAssociation.h"

#include "context/Product.h"
#include "context/UserInterface.h"
#include "shell/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace wq {

namespace {

// Holds the brackets, unlike the group names given to desktopEntryValue, because it is compared
// with whole lines and also written out as one.
const QString kDefaultApplicationsGroup = QStringLiteral("[Default Applications]");

QString environmentFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(fallbackBelowHome);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Creates the folder first, since a new user account may not have it. QSaveFile replaces the old
// file only in commit(), so a failed write leaves the previous content in place; commit() also
// reports earlier write errors.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// The values go in through one arg() call with four arguments, which fills all places in a single
// pass. With chained calls, a program path containing "%3" could have that part replaced by a
// later value. "%f" is no numbered place, so it stays for the launcher. The two actions run the
// same program with a word after the file.
QString desktopEntryText(const QString& programPath, const QString& fileType)
{
    const QString program = quoteExecArgument(programPath);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=Edit point-of-interest files for Garmin automotive units\n"
                          "Exec=%2 %f\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n"
                          "MimeType=%4;\n"
                          "Actions=Reformat;Unformat;\n"
                          "\n"
                          "[Desktop Action Reformat]\n"
                          "Name=Reformat with current device settings\n"
                          "Exec=%2 %f REFORMAT\n"
                          "\n"
                          "[Desktop Action Unformat]\n"
                          "Name=Remove Device-specific modifications\n"
                          "Exec=%2 %f UNFORMAT\n")
        .arg(kProductName, program, kProgramIconName, fileType);
}

// The pattern supplies the dot itself, so the extension must come without one: "gpx" gives
// "*.gpx".
QString mimePackageText(const QString& extension, const QString& fileType)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>GPS exchange file</comment>\n"
                          "    <sub-class-of type=\"application/xml\"/>\n"
                          "    <glob pattern=\"*.%2\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(fileType, extension);
}

// Whether a compiled glob list of the system maps "*.extension" to the type: "globs2" lines are
// weight:type:glob[:flags], "globs" lines type:glob.
bool globListMaps(const QString& text, int typeField, const QString& fileType, const QString& glob)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // In "50:application/gpx+xml:*.gpx" the type is field 1 and the glob field 2; without the
        // weight they are fields 0 and 1. The size check below skips blank and short lines before
        // the fields are accessed.
        const QStringList fields = line.trimmed().split(QLatin1Char(':'));
        if (fields.size() > typeField + 1 && fields.at(typeField) == fileType
            && fields.at(typeField + 1).compare(glob, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Looks only in the system folders given, not in dataHome, where the program's own package lies.
// An extension the system maps to a different type does not count as known.
bool systemKnowsExtension(const QStringList& systemDataDirs, const QString& extension,
                          const QString& fileType)
{
    const QString glob = QStringLiteral("*.") + extension;
    for (const QString& dir : systemDataDirs) {
        const QDir mime(QDir(dir).filePath(QStringLiteral("mime")));
        if (globListMaps(readText(mime.filePath(QStringLiteral("globs2"))), 1, fileType, glob)
            || globListMaps(readText(mime.filePath(QStringLiteral("globs"))), 0, fileType, glob))
            return true;
    }
    return false;
}

// mimeapps.list as lines; a file that ends with a line break ends with an empty element, so
// joining the lines gives the file back byte for byte.
struct MimeAppsList {
    // After read() this holds at least one element, because splitting empty text gives one empty
    // line. makeDefaultApplication relies on that when it calls last().
    QStringList lines;

    static MimeAppsList read(const QString& path)
    {
        return MimeAppsList{readText(path).split(QLatin1Char('\n'))};
    }

    // Index of the first matching header, or -1. Indexes from this and the other searches hold
    // only until a line before them is inserted or removed.
    qsizetype groupHeader() const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).trimmed() == kDefaultApplicationsGroup)
                return i;
        }
        return -1;
    }

    // One past the last line of the group that starts at `header`.
    qsizetype groupEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('[')))
            ++i;
        return i;
    }

    // Searches only the group at header, since the same type may also be a key in other groups. A
    // commented-out line does not match, because its '#' becomes part of the key compared.
    qsizetype keyLine(qsizetype header, const QString& key) const
    {
        for (qsizetype i = header + 1; i < groupEnd(header); ++i) {
            const QString line = lines.at(i).trimmed();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0 && line.left(equals).trimmed() == key)
                return i;
        }
        return -1;
    }

    // Tests the lines from `from` up to but not including `to`; a negative `to` means up to the
    // end. An empty range counts as blank.
    bool isBlank(qsizetype from = 0, qsizetype to = -1) const
    {
        for (qsizetype i = from; i < (to < 0 ? lines.size() : to); ++i) {
            if (!lines.at(i).trimmed().isEmpty())
                return false;
        }
        return true;
    }

    // A comment line counts as content, so a group that still holds one is kept.
    bool groupIsEmpty(qsizetype header) const { return isBlank(header + 1, groupEnd(header)); }

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// Expects a line found by keyLine, which has an '='. Spaces around the ids are removed, so they
// can be compared with kDesktopEntryName.
QStringList desktopIdsOf(const QString& line)
{
    const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    QStringList ids = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& id : ids)
        id = id.trimmed();
    return ids;
}

QString defaultLine(const QString& fileType, const QStringList& ids)
{
    return fileType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
}

// Puts the program first among the type's default applications, keeping the others after it.
void makeDefaultApplication(const QString& path, const QString& fileType)
{
    MimeAppsList list = MimeAppsList::read(path);
    qsizetype header = list.groupHeader();
    if (header < 0) {
        // Appended at the end so that removing it again gives the file back unchanged.
        const bool endsWithBreak = list.lines.last().isEmpty();
        // The empty last element stands for the final line break. It is taken off and put back
        // after the new lines, so a list read as "x" and "" becomes "x", the header, the default
        // line and "", with no blank line in between.
        if (endsWithBreak)
            list.lines.removeLast();
        list.lines << kDefaultApplicationsGroup << defaultLine(fileType, {kDesktopEntryName});
        if (endsWithBreak)
            list.lines << QString();
    } else if (const qsizetype line = list.keyLine(header, fileType); line >= 0) {
        QStringList ids = desktopIdsOf(list.lines.at(line));
        // Already first, so the file is not rewritten.
        if (!ids.isEmpty() && ids.first() == kDesktopEntryName)
            return;
        // Removing before prepending moves an existing id instead of doubling it:
        // "other.desktop;wayquill-editor.desktop;" becomes
        // "wayquill-editor.desktop;other.desktop;".
        ids.removeAll(kDesktopEntryName);
        ids.prepend(kDesktopEntryName);
        list.lines[line] = defaultLine(fileType, ids);
    } else {
        // The group exists but has no line for this type, so one goes directly below the header.
        list.lines.insert(header + 1, defaultLine(fileType, {kDesktopEntryName}));
    }
    writeText(path, list.text());
}

// Takes the program out of the type's default applications; a line or group left empty goes too,
// and so does the file when nothing else is left in it.
bool removeDefaultApplication(const QString& path, const QString& fileType)
{
    MimeAppsList list = MimeAppsList::read(path);
    const qsizetype header = list.groupHeader();
    const qsizetype line = header < 0 ? -1 : list.keyLine(header, fileType);
    // Returning before any write leaves the file untouched when the program is not in it. The
    // caller also takes false as no reason to refresh the caches.
    if (line < 0)
        return false;
    QStringList ids = desktopIdsOf(list.lines.at(line));
    if (!ids.contains(kDesktopEntryName))
        return false;
    ids.removeAll(kDesktopEntryName);
    if (!ids.isEmpty()) {
        list.lines[line] = defaultLine(fileType, ids);
    } else {
        // The key line lies below its header, so header still points to the right line after this
        // removal.
        list.lines.removeAt(line);
        if (list.groupIsEmpty(header))
            list.lines.removeAt(header);
    }
    // For a list that held only this registration, removing the line and the header leaves a
    // single empty line, and the file is deleted rather than written back empty.
    if (list.isBlank())
        return QFile::remove(path);
    return writeText(path, list.text());
}

// Must run after the files are written or removed, because the tools build their caches from the
// folders' current content. The MIME database is rebuilt only when a package file was involved.
void refreshCaches(const AssociationFolders& folders, bool mimeChanged, const ToolRunner& run)
{
    run(QStringLiteral("update-desktop-database"),
        {QDir(folders.dataHome).filePath(QStringLiteral("applications"))});
    if (mimeChanged)
        run(QStringLiteral("update-mime-database"),
            {QDir(folders.dataHome).filePath(QStringLiteral("mime"))});
}

} // namespace

// An unset or empty XDG_DATA_DIRS gives the two standard folders. Otherwise the value is split at
// ':' with empty parts dropped, so "/opt/share::/usr/share" gives two folders.
AssociationFolders AssociationFolders::fromEnvironment()
{
    AssociationFolders folders;
    folders.dataHome = environmentFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    folders.configHome = environmentFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    folders.systemDataDirs = dataDirs.isEmpty()
        ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}
        : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}

QString AssociationFolders::desktopEntryPath() const
{
    return QDir(dataHome).filePath(QStringLiteral("applications/") + kDesktopEntryName);
}

QString AssociationFolders::mimeAppsListPath() const
{
    return QDir(configHome).filePath(QStringLiteral("mimeapps.list"));
}

// One package file per extension, such as wayquill-editor-gpx.xml. Registering and unregistering
// both take the name from here, so a changed pattern would leave packages written earlier behind.
QString AssociationFolders::mimePackagePath(const QString& extension) const
{
    return QDir(dataHome).filePath(QStringLiteral("mime/packages/wayquill-editor-%1.xml").arg(extension));
}

// The arguments go to the process as a list, so spaces in a folder name need no quoting. Standard
// output is discarded and error output passed on; both have to be set before start().
void runInstalledTool(const QString& program, const QStringList& arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    // Blocks the caller for at most 30 seconds. A tool still running then is killed when process
    // is destroyed at the end of the function.
    process.waitForFinished(30000);
}

void RegisterExtension(UserInterface& ui, const QString& extension, const QString& programPath,
                       const QString& fileType, const AssociationFolders& folders,
                       const ToolRunner& run)
{
    if (extension.contains(QLatin1Char('.'))) {
        ui.message(MessageIcon::Critical,
                   QStringLiteral("Extension has . in it. Remove and try again. - FATAL INTERNAL ERROR"));
        // No return follows, so the steps below rely on endProgram not coming back.
        ui.endProgram(1);
    }
    // Written anew on each call, so registering again from another program path replaces the old
    // command.
    writeText(folders.desktopEntryPath(), desktopEntryText(programPath, fileType));
    // Kept for refreshCaches, so that the MIME database is rebuilt only when the package was
    // needed.
    const bool mimeNeeded = !systemKnowsExtension(folders.systemDataDirs, extension, fileType);
    if (mimeNeeded)
        writeText(folders.mimePackagePath(extension), mimePackageText(extension, fileType));
    makeDefaultApplication(folders.mimeAppsListPath(), fileType);
    refreshCaches(folders, mimeNeeded, run);
}

// Takes no program path: the entry is removed whichever program it names.
void UnregisterExtension(UserInterface& ui, const QString& extension, const QString& fileType,
                         const AssociationFolders& folders, const ToolRunner& run)
{
    if (extension.contains(QLatin1Char('.'))) {
        ui.message(MessageIcon::None, QStringLiteral("Extension has . in it. Remove and try again."));
        return;
    }
    // All three removals run before their results are combined; joined directly with ||, the first
    // success would skip the others.
    const bool entryRemoved = QFile::remove(folders.desktopEntryPath());
    const bool mimeRemoved = QFile::remove(folders.mimePackagePath(extension));
    const bool defaultRemoved = removeDefaultApplication(folders.mimeAppsListPath(), fileType);
    if (entryRemoved || mimeRemoved || defaultRemoved)
        refreshCaches(folders, mimeRemoved, run);
}

// Only the main group's Exec is read, not those of the actions. A missing entry, a missing key or
// an open quote all mean not registered.
bool isRegisteredFor(const QString& programPath, const AssociationFolders& folders)
{
    const auto exec = desktopEntryValue(readText(folders.desktopEntryPath()),
                                        QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    if (!exec)
        return false;
    const auto arguments = splitExecLine(*exec);
    if (!arguments)
        return false;
    // Passing "%f" as the file puts the field code back as it was, while quoting and doubled
    // percents are undone. The path can then be compared in its plain form: "/opt/my app/wq" %f in
    // the file becomes /opt/my app/wq %f here.
    const QString command = expandExecArguments(*arguments, QStringLiteral("%f")).join(QLatin1Char(' '));
    return command.contains(programPath);
}

// ui is kept by reference and must outlive this object. The folders are fixed here, so later
// changes to the environment have no effect on it.
DesktopFileAssociation::DesktopFileAssociation(UserInterface& ui, QString programPath,
                                               AssociationFolders folders, ToolRunner run)
    : ui_(ui), programPath_(std::move(programPath)), folders_(std::move(folders)),
      run_(std::move(run))
{
}

// Reads the entry on each call instead of remembering a state, so changes made outside this object
// are seen too.
bool DesktopFileAssociation::isRegistered() const
{
    return isRegisteredFor(programPath_, folders_);
}

void DesktopFileAssociation::associate()
{
    RegisterExtension(ui_, kGpxExtension, programPath_, kGpxFileType, folders_, run_);
}

// Has to use the same extension, type and folders as associate(), since the files to remove are
// found by them.
void DesktopFileAssociation::dissociate()
{
    UnregisterExtension(ui_, kGpxExtension, kGpxFileType, folders_, run_);
}

} // namespace wq
