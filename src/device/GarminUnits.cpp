/*
 * Finds the mounted volumes that hold a readable device file and describes each as a unit with its
 * model, POI folder and extension. Names are looked up without regard to letter case, as volumes
 * may spell them differently and the host's file system may be case-sensitive.
 */
#include "device/GarminUnits.h"

#include "device/GarminDeviceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace wq {

namespace {

// The entry of that name in folder, in any letter case, preferring the exact spelling.
QString entryWithoutCase(const QDir& folder, const QString& name, QDir::Filters kind)
{
    // `kind` must be exactly Dirs or Files, because everything other than Dirs is tested as a
    // file.
    const QFileInfo exact(folder.filePath(name));
    if (kind == QDir::Dirs ? exact.isDir() : exact.isFile())
        return name;
    const QStringList entries = folder.entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

// Gives a path even when the folders do not exist. With only "GARMIN" present under /media/unit,
// "Garmin/POI" becomes "/media/unit/GARMIN/POI": after the first part not found, the rest keeps
// the spelling asked for.
QString resolveWithoutCase(const QString& root, const QString& relative)
{
    QDir folder(root);
    QString path = QDir::cleanPath(root);
    bool resolving = true;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        QString spelled = part;
        if (resolving) {
            const QString found = entryWithoutCase(folder, part, QDir::Dirs);
            resolving = !found.isEmpty();
            if (resolving) {
                spelled = found;
                folder.cd(found);
            }
        }
        path += u'/' + spelled;
    }
    return path;
}

QList<GarminUnit> findGarminUnits(const VolumeSource& volumes)
{
    QList<GarminUnit> units;
    for (const MountedVolume& volume : volumes.mountedVolumes()) {
        const QString garmin = resolveWithoutCase(volume.rootPath, QStringLiteral("Garmin"));
        const QString deviceFile = entryWithoutCase(QDir(garmin), QStringLiteral("GarminDevice.xml"), QDir::Files);
        // A volume without a Garmin folder ends up here too, since nothing is found in a folder
        // that does not exist.
        if (deviceFile.isEmpty())
            continue;
        const std::optional<GarminDeviceFile> device = readGarminDeviceFile(QDir(garmin).filePath(deviceFile));
        if (!device)
            continue;
        GarminUnit unit;
        unit.volume = volume;
        // A device file may name no model, and the volume's name then stands in for it.
        unit.model = device->model.isEmpty() ? volume.name : device->model;
        unit.poiFolder = resolveWithoutCase(volume.rootPath, device->poiPath);
        unit.poiExtension = device->poiExtension;
        units << unit;
    }
    return units;
}

// Gives, for example, "Model on NAME (/media/unit), 1.50 GiB free"; the size follows the default
// locale.
QString unitCaption(const GarminUnit& unit)
{
    return unit.model + QStringLiteral(" on ") + unit.volume.name + QStringLiteral(" (")
           + QDir::toNativeSeparators(unit.volume.rootPath) + QStringLiteral("), ")
           + QLocale().formattedDataSize(unit.volume.bytesFree) + QStringLiteral(" free");
}

} // namespace wq
