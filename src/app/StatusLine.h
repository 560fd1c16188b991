#pragma once

#include "context/DocumentState.h"

#include <QString>
#include <optional>

namespace wq {

// What the file-name label shows. Colours are &HBBGGRR.
struct FileNameLabelLook {
    QString caption;
    QString toolTip;
    qint32 colour = 0;
    // The label's frame: drawn for a writable document, flat for a read-only one.
    bool framed = true;
    // The refresh only ever shows the label; false leaves it as it is.
    bool makeVisible = false;

    bool operator==(const FileNameLabelLook&) const = default;
};

// What one refresh of the status line does to the window.
struct StatusLook {
    QString editorCaption;
    // Save As, Export as KML and View in Google Earth switch together.
    bool saveAsEnabled = false;
    // Empty: Save keeps its state.
    std::optional<bool> saveEnabled;
    // Empty when nothing is selected: the label and the window caption are left alone.
    std::optional<FileNameLabelLook> fileLabel;
    std::optional<QString> windowCaption;
};

// The status refresh as a function of the document and the target device.
StatusLook statusLook(const DocumentState& document, qint16 targetDevice);

// "     -     Output file: ..." for the device that saving writes for.
QString outputDeviceText(qint16 targetDevice);

// The once-a-second blink of a link whose file is missing: the new text colour of the link box,
// or nothing when its background does not mark a missing file.
std::optional<qint32> blinkedLinkTextColour(qint32 background, qint32 text);

} // namespace wq
