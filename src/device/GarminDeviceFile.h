#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace wq {

// What a unit's Garmin/GarminDevice.xml says about it: its model and where its custom POI files
// go. A file without a CustomPOI entry, or one whose entry leaves the folder or extension out,
// gets the usual Garmin/POI and gpi.
struct GarminDeviceFile {
    QString model;
    // Relative to the volume's root, folders separated by "/"; never leaves the volume.
    QString poiPath = QStringLiteral("Garmin/POI");
    QString poiExtension = QStringLiteral("gpi");

    bool operator==(const GarminDeviceFile&) const = default;
};

// Empty when the text is not a GarminDevice document (its root is no Device element of Garmin's
// device namespace) or is not well-formed.
std::optional<GarminDeviceFile> parseGarminDeviceXml(QByteArrayView xml);

// The same for a file; empty too when it cannot be read.
std::optional<GarminDeviceFile> readGarminDeviceFile(const QString& path);

} // namespace wq
