#pragma once

#include <QList>
#include <QString>

namespace wq {

// A mounted file system, as the platform reports it.
struct MountedVolume {
    QString rootPath;
    QString name; // the volume's label, or its folder's name
    qint64 bytesFree = 0;
    bool readOnly = false;

    bool operator==(const MountedVolume&) const = default;
};

// Where the mounted volumes come from; tests give folders of their own.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    virtual QList<MountedVolume> mountedVolumes() const = 0;
};

// The volumes the platform has mounted and ready (QStorageInfo).
class PlatformVolumes : public VolumeSource {
public:
    QList<MountedVolume> mountedVolumes() const override;
};

} // namespace wq
