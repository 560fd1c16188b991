#include "app/SendToUnit.h"

#include "app/GpiCollectionExport.h"
#include "formats/common/ExportDestination.h"
#include "formats/gpi/GpiExport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kLargestCluster = 64 * 1024;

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
QString fileNameFor(const QString& typed, const QString& extension)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return {};
    const QString ending = u'.' + extension;
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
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
    const QString fileName = fileNameFor(picked->fileName, unit.poiExtension);
    if (fileName.isEmpty()) {
        tell(app, MessageIcon::Warning, QStringLiteral("Sorry, ") + QLatin1Char('"') + picked->fileName
                                            + QStringLiteral("\" is not a valid file name"));
        return;
    }
    const QString path = QDir(unit.poiFolder).filePath(fileName);
    const std::optional<GpiOutput> output = build(path);
    if (!output || !unitHasRoom(app, unit, output->bytes.size()) || !folderReady(app, unit.poiFolder)
        || !mayReplace(app, path))
        return;
    if (putGpiFile(app, path, *output, true))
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
