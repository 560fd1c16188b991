/*
 * Turns the file systems that Qt reports as valid and ready into MountedVolume records, asking Qt
 * afresh on every call.
 */
#include "device/MountedVolumes.h"

#include <QDir>
#include <QStorageInfo>

namespace wq {

QList<MountedVolume> PlatformVolumes::mountedVolumes() const
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        MountedVolume volume;
        volume.rootPath = storage.rootPath();
        // Without a label, a volume rooted at /media/x/GARMIN gets the name GARMIN.
        volume.name = storage.name().isEmpty() ? QDir(volume.rootPath).dirName() : storage.name();
        volume.bytesFree = storage.bytesAvailable();
        volume.readOnly = storage.isReadOnly();
        volumes << volume;
    }
    return volumes;
}

} // namespace wq
