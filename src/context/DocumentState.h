#pragma once

#include <QString>

namespace wq {

// The file name of a new document that has not been saved yet.
inline const QString kNewDocumentMarker = QStringLiteral("YOUR_NEWLY_CREATED_GPX");

// Which file is open and in what state; one per run.
struct DocumentState {
    QString FileName;
    bool Loaded = false;
    bool Changed = false;
    bool ReadOnly = false;
    bool Merging = false;
    bool Busy = false;
    qint16 CurrentIndex = 0;
    qint16 WaypointCount = 0;
    qint16 SelectedCount = 0;
    qint16 InputDevice = 0;
    bool SymbolWarningShown = false;

    bool operator==(const DocumentState&) const = default;
};

} // namespace wq
