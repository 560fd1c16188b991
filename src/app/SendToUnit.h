#pragma once

#include "app/GpiCollectionExport.h"
#include "context/AppContext.h"
#include "device/GarminUnits.h"
#include "formats/gpi/GpiExportChoices.h"

#include <functional>
#include <optional>

namespace wq {

// The unit the user picked, by its place in the list shown, and the name of the file to write.
struct UnitChoice {
    int unit = 0;
    QString fileName;
};

// Shows the units found (the only one chosen already) with the proposed file name; empty when
// the user cancelled.
using UnitDialog =
    std::function<std::optional<UnitChoice>(const QList<GarminUnit>& units, const QString& fileName)>;

// The "Send to Garmin unit..." command: finds the units among the mounted volumes, asks for the
// choices of a .gpi export (kept in storage for next time), the unit and the file name, and
// writes the waypoints selected for output into the unit's custom POI folder. A name the unit's
// FAT drive would refuse is offered in a form it takes; a folder that a symbolic link leads off
// the drive is refused. The file is on the unit's disk before the success message; a failure
// leaves no half-written file there, and a replaced file leaves no backup.
void SendToGarminUnit(AppContext& app, SettingsStorage& storage, const VolumeSource& volumes,
                      const GpiChoicesDialog& chooseExport, const UnitDialog& chooseUnit);

// The same for a collection of files, which needs no open document: asks for the collection and
// its choices, then the unit and the file name (proposed from the collection's name). The open
// document stays as it is.
void SendCollectionToGarminUnit(AppContext& app, SettingsStorage& storage, const VolumeSource& volumes,
                                const GpiCollectionDialog& chooseCollection, const UnitDialog& chooseUnit,
                                const GpiIconLoader& loadIcon);

// Whether a unit is connected; when none is, says how to connect one. Asked before anything else
// of the user, so that nobody chooses what to send to a unit that is not there.
bool garminUnitConnected(AppContext& app, const VolumeSource& volumes);

// The space a file of that size needs on a unit: room for whole clusters of the largest size
// that FAT file systems use.
qint64 spaceNeeded(qint64 fileSize);

} // namespace wq
