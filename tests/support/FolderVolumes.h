#pragma once

#include "device/MountedVolumes.h"

namespace wq::test {

// Folders that stand for mounted volumes.
class FolderVolumes : public VolumeSource {
public:
    QList<MountedVolume> volumes;
    QList<MountedVolume> mountedVolumes() const override { return volumes; }
};

} // namespace wq::test
