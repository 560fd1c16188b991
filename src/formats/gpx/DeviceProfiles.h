#pragma once

#include "store/WaypointRecord.h"

#include <QString>

namespace wq {

// Target devices: the magnitude of a code picks the family, the sign the address layout
// (negative "(Europe)", positive "(US/UK)").

// The name in the file's metadata and the window caption; "unrecognised!" for unknown codes.
QString deviceLongName(qint16 code);
// The name in the save message.
QString deviceShortName(qint16 code);
// Codes the writer produces.
bool isWrittenDeviceCode(qint16 code);

// Fifty characters that push a text off the unit's first page.
inline const QString kDeviceDots = QStringLiteral(". . . . . . . . . . . . . . . . . . . . . . . . . ");

struct DeviceWriteOptions {
    bool padWayPointNames = false;
    bool descriptionOnPage2 = true;
    QString filler = QStringLiteral("-->");
    QString placeholderImagePath;
};

// Writing, applied in this order to a copy of each written record:
// exchanges address, e-mail and description fields for the device.
void exchangeFieldsForDevice(WaypointRecord& copy, qint16 code);
// Pads names of the lengths the device displays badly (measured without the speed suffix).
void padNameForDevice(QString& name, qint16 code, const DeviceWriteOptions& options);
// Keeps the description off the unit's first page. Gives true when the record has a description
// that will show on page 1 and the writer should caution the user (once per write).
bool keepDescriptionOffFirstPage(WaypointRecord& copy, qint16 code, const DeviceWriteOptions& options);
QString descriptionCautionText(const QString& preparedName);

struct DeviceUndoOptions {
    QString filler = QStringLiteral("-->");
    QString placeholderImagePath;
};

// Reading: undoes the changes of the device the file was written for. Gives true when the code is
// unknown (the file comes from a later version or was edited by hand) and the reader should
// caution the user (once per file).
bool undoDeviceChanges(WaypointRecord& record, qint16 inputDevice, const DeviceUndoOptions& options);
// Whether that undo cuts the dots from the e-mail, closing blank and all.
bool undoCutsDots(qint16 inputDevice);
QString laterVersionCautionText();

} // namespace wq
