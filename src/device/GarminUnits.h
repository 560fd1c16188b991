#pragma once

#include "device/MountedVolumes.h"

#include <QList>
#include <QString>

namespace wq {

// A Garmin unit connected in mass-storage mode: a volume with Garmin/GarminDevice.xml.
struct GarminUnit {
    MountedVolume volume;
    QString model;
    // Where its custom POI files go, absolute; folders that exist keep their spelling on the volume.
    QString poiFolder;
    QString poiExtension;
};

// The units among the mounted volumes, in the order the volumes come. Folder and file names on a
// unit are matched without regard to letter case.
QList<GarminUnit> findGarminUnits(const VolumeSource& volumes);

// root joined with the relative path, each folder that exists in some letter case taking the
// spelling it has on disk; the rest keep the spelling given.
QString resolveWithoutCase(const QString& root, const QString& relative);

// How the unit is shown for choosing: "nüvi 9999LMT on GARMIN (/media/x/GARMIN), 1.2 GB free".
QString unitCaption(const GarminUnit& unit);

} // namespace wq
