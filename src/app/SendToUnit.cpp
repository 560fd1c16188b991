#include "app/SendToUnit.h"

#include "app/GpiCollectionExport.h"
#include "formats/common/ExportDestination.h"
#include "formats/common/SafeReplacement.h"
#include "formats/gpi/GpiExport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kLargestCluster = 64 * 1024;
// What the FAT file systems of units refuse in a name, besides control characters, and the most
// bytes a name may take there; the ".NEW" name written first must fit too.
const QString kRefusedOnFat = QStringLiteral("*?<>|\":\\");
constexpr qsizetype kMaxNameBytes = 255;

void tell(AppContext& app, MessageIcon icon, const QString& text)
{
    app.ui.message(icon, text);
}

QString noUnitText()
{
    return QStringLiteral("No Garmin unit was found.") + kCrLf + kCrLf
           + QStringLiteral("Connect the unit to this computer with its USB cable and, if it asks, "
                            "choose mass-storage (USB drive) mode. Wait until its drive appears, "
                            "then try again.");
}

// The name typed, with the unit's extension unless it has it; empty when it is no plain file name.
// (A backslash is a character of the name here; the unit's drive gets it replaced.)
QString fileNameFor(const QString& typed, const QString& extension)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/'))
        return {};
    const QString ending = u'.' + extension;
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
}

bool fitsOnFat(const QString& name)
{
    return newFileName(name).toUtf8().size() <= kMaxNameBytes;
}

// The name with each character FAT refuses replaced by "_", and its part before the extension
// shortened until the name fits.
QString nameFatAccepts(const QString& name)
{
    QString accepted = name;
    for (QChar& c : accepted) {
        if (c.unicode() < 0x20 || kRefusedOnFat.contains(c))
            c = u'_';
    }
    const qsizetype dot = accepted.lastIndexOf(u'.');
    QString base = dot < 0 ? accepted : accepted.first(dot);
    const QString ending = dot < 0 ? QString() : accepted.sliced(dot);
    while (!base.isEmpty() && !fitsOnFat(base + ending))
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return base + ending;
}

// The file name the unit's drive takes: the one typed, or, when FAT would refuse it, the one
// offered instead if the user takes it. Empty when the user declined.
QString nameTheUnitAccepts(AppContext& app, const QString& fileName)
{
    const QString accepted = nameFatAccepts(fileName);
    if (accepted == fileName)
        return fileName;
    const Answer answer = app.ui.message(
        MessageIcon::Question,
        QStringLiteral("The unit's drive does not accept the name \"") + fileName + QStringLiteral("\":")
            + kCrLf + QStringLiteral("its names may not hold control characters or any of * ? < > | \" : \\, ")
            + QStringLiteral("and may not be longer than 255 bytes.") + kCrLf + kCrLf
            + QStringLiteral("Write the file as \"") + accepted + QStringLiteral("\" instead?"),
        MessageButtons::YesNo);
    return answer == Answer::Yes ? accepted : QString();
}

bool liesInside(const QString& path, const QString& root)
{
    const QString relative = QDir(root).relativeFilePath(path);
    return relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../"))
           && !QDir::isAbsolutePath(relative);
}

// The POI folder, with every symbolic link on its way resolved, must lie on the unit's drive:
// a link on a stick formatted with a file system that has links could lead anywhere.
bool folderOnTheUnit(AppContext& app, const GarminUnit& unit)
{
    QString existing = unit.poiFolder;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QString root = QFileInfo(unit.volume.rootPath).canonicalFilePath();
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (!root.isEmpty() && !resolved.isEmpty() && liesInside(resolved, root))
        return true;
    tell(app, MessageIcon::Warning,
         QStringLiteral("The unit's POI folder ") + QDir::toNativeSeparators(unit.poiFolder)
             + QStringLiteral(" leads out of the unit's drive ") + QDir::toNativeSeparators(unit.volume.rootPath)
             + QStringLiteral(" through a symbolic link. Nothing was written."));
    return false;
}

QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes);
}

bool unitHasRoom(AppContext& app, const GarminUnit& unit, qint64 fileSize)
{
    if (unit.volume.readOnly) {
        tell(app, MessageIcon::Warning,
             QStringLiteral("The unit's drive ") + QDir::toNativeSeparators(unit.volume.rootPath)
                 + QStringLiteral(" is read-only: nothing can be written to it.") + kCrLf + kCrLf
                 + QStringLiteral("Check that the unit is in mass-storage mode and that the lock "
                                  "switch of its memory card is off."));
        return false;
    }
    if (unit.volume.bytesFree < spaceNeeded(fileSize)) {
        tell(app, MessageIcon::Warning,
             QStringLiteral("There is not enough free space on the unit's drive ")
                 + QDir::toNativeSeparators(unit.volume.rootPath) + QStringLiteral(":") + kCrLf
                 + QStringLiteral("the file needs ") + sizeText(spaceNeeded(fileSize))
                 + QStringLiteral(", and ") + sizeText(unit.volume.bytesFree)
                 + QStringLiteral(" are free. Nothing was written."));
        return false;
    }
    return true;
}

bool folderReady(AppContext& app, const QString& folder)
{
    if (QDir().mkpath(folder))
        return true;
    tell(app, MessageIcon::Warning, QStringLiteral("Could not make the folder ")
                                        + QDir::toNativeSeparators(folder)
                                        + QStringLiteral(" on the unit. Nothing was written."));
    return false;
}

bool mayReplace(AppContext& app, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return app.ui.message(MessageIcon::Question,
                          QStringLiteral("The unit already has ") + QDir::toNativeSeparators(path)
                              + kCrLf + QStringLiteral("Overwrite existing file?"),
                          MessageButtons::YesNo)
           == Answer::Yes;
}

// Asks for the unit and the file name (proposed from `name`), builds the file for its place
// on the unit and writes it there.
void sendToChosenUnit(AppContext& app, const QList<GarminUnit>& units, const UnitDialog& chooseUnit,
                      const QString& name, const std::function<std::optional<GpiOutput>(const QString& path)>& build)
{
    const std::optional<UnitChoice> picked = chooseUnit(units, name);
    if (!picked || picked->unit < 0 || picked->unit >= units.size())
        return;
    const GarminUnit& unit = units[picked->unit];
    const QString typed = fileNameFor(picked->fileName, unit.poiExtension);
    if (typed.isEmpty()) {
        tell(app, MessageIcon::Warning, QStringLiteral("Sorry, ") + QLatin1Char('"') + picked->fileName
                                            + QStringLiteral("\" is not a valid file name"));
        return;
    }
    const QString fileName = nameTheUnitAccepts(app, typed);
    if (fileName.isEmpty())
        return;
    const QString path = QDir(unit.poiFolder).filePath(fileName);
    const std::optional<GpiOutput> output = build(path);
    if (!output || !unitHasRoom(app, unit, output->bytes.size()) || !folderOnTheUnit(app, unit)
        || !folderReady(app, unit.poiFolder) || !mayReplace(app, path))
        return;
    // The user was asked before a file was replaced, and the unit's folder is no place for backups.
    if (putGpiFile(app, path, *output, Backup::None))
        tell(app, MessageIcon::Information,
             gpiWrittenMessage(*output, path) + kCrLf + kCrLf
                 + QStringLiteral("The file is on the unit: it may be disconnected now."));
}

// The units found, or none after saying how to connect one.
QList<GarminUnit> connectedUnits(AppContext& app, const VolumeSource& volumes)
{
    const QList<GarminUnit> units = findGarminUnits(volumes);
    if (units.isEmpty())
        tell(app, MessageIcon::Information, noUnitText());
    return units;
}

} // namespace

bool garminUnitConnected(AppContext& app, const VolumeSource& volumes)
{
    return !connectedUnits(app, volumes).isEmpty();
}

qint64 spaceNeeded(qint64 fileSize)
{
    return (fileSize / kLargestCluster + 1) * kLargestCluster;
}

void SendToGarminUnit(AppContext& app, SettingsStorage& storage, const VolumeSource& volumes,
                      const GpiChoicesDialog& chooseExport, const UnitDialog& chooseUnit)
{
    if (!exportMayStart(app))
        return;
    app.view.validateUserInput();
    const QList<GarminUnit> units = connectedUnits(app, volumes);
    if (units.isEmpty())
        return;
    const std::optional<GpiExportChoices> choices = chooseExport(proposedGpiChoices(app, storage));
    if (!choices)
        return;
    rememberGpiChoices(*choices, app, storage);
    sendToChosenUnit(app, units, chooseUnit, choices->category,
                     [&](const QString& path) { return buildGpiOutput(app, *choices, path); });
}

void SendCollectionToGarminUnit(AppContext& app, SettingsStorage& storage, const VolumeSource& volumes,
                                const GpiCollectionDialog& chooseCollection, const UnitDialog& chooseUnit,
                                const GpiIconLoader& loadIcon)
{
    if (app.document.Busy) {
        app.ui.beep();
        return;
    }
    const QList<GarminUnit> units = connectedUnits(app, volumes);
    if (units.isEmpty())
        return;
    std::optional<GpiCollectionChoice> choice = chooseCollection(collectionProposal(app, storage, loadIcon));
    if (!choice)
        return;
    rememberCollectionChoice(*choice, app, storage);
    const QString name = choice->collection.name;
    sendToChosenUnit(app, units, chooseUnit, name,
                     [&](const QString& path) { return buildCollectionOutput(app, std::move(*choice), path); });
}

} // namespace wq
