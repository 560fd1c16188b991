/*
 * Works out, from the document state and the target device, what the status line, the Save
 * commands, the file label and the window caption should show. Nothing here touches a window: the
 * functions return values, and an empty optional in them tells the caller to leave that part
 * alone. The label's look is built by a helper, while the blink function stands apart and keeps
 * its state in the colour passed in.
 */
#include "app/StatusLine.h"

#include "context/Product.h"
#include "formats/gpx/DeviceProfiles.h"
#include "text/NumberText.h"

namespace wq {

namespace {

constexpr int kLabelCharacters = 65;
constexpr qint32 kChangedColour = 0xFF;     // red
constexpr qint32 kUnchangedColour = 0x80FF; // orange
constexpr qint32 kMissingLinkBackground = 0xC0FFFF;
constexpr qint32 kMagenta = 0xFF00FF;

QString countsCaption(const DocumentState& doc)
{
    return QString::number(doc.SelectedCount) + QStringLiteral(" Waypoint")
           + PluralSuffix(doc.SelectedCount, false) + QStringLiteral(" currently selected for output. (")
           + QString::number(doc.WaypointCount) + QStringLiteral(" waypoint")
           + PluralSuffix(doc.WaypointCount, false) + QStringLiteral(" in total).");
}

FileNameLabelLook fileLabelLook(const DocumentState& doc)
{
    const bool unnamed = doc.FileName == kNewDocumentMarker;
    const QString shown = unnamed                 ? QStringLiteral("(File Un-named)")
                          : doc.FileName.isEmpty() ? QStringLiteral("No file open")
                                                   : doc.FileName;
    FileNameLabelLook look;
    // The end of a long path is kept, since the file name stands there: of 100 characters the
    // first 35 are dropped. The "File:" prefix is not counted in the limit.
    look.caption = QStringLiteral("File:") + shown.right(kLabelCharacters);
    look.makeVisible = unnamed || !doc.FileName.isEmpty();
    look.framed = !doc.ReadOnly;
    if (doc.Changed) {
        look.toolTip = doc.FileName + QStringLiteral(" has changed since it was last saved");
        look.colour = kChangedColour;
    } else {
        look.toolTip = doc.FileName;
        look.colour = kUnchangedColour;
    }
    if (doc.ReadOnly)
        look.toolTip += QStringLiteral(" (READONLY)");
    return look;
}

} // namespace

QString outputDeviceText(qint16 targetDevice)
{
    const QString lead = QStringLiteral("     -     Output file");
    // The sign carries the region: a positive number is the US/UK variant and its negative the
    // European one, while 0 has no region. Numbers in the gaps, such as 3 or -4, take the default.
    switch (targetDevice) {
    case 0: return lead + QStringLiteral(": Plain Vanilla");
    case 1: return lead + QStringLiteral(": StreetPilot/Zümo(US/UK).");
    case -1: return lead + QStringLiteral(": StreetPilot/Zümo(Europe).");
    case 2: return lead + QStringLiteral(": Nüvi 3xx series (US/UK).");
    case -2: return lead + QStringLiteral(": Nüvi 3xx series (Europe).");
    case 5: return lead + QStringLiteral(": Nüvi 6xx series (US/UK).");
    case -5: return lead + QStringLiteral(": Nüvi 6xx series (Europe).");
    case 6: return lead + QStringLiteral(": Nüvi 2xx series (US/UK).");
    case -6: return lead + QStringLiteral(": Nüvi 2xx series (Europe).");
    default: return lead + QStringLiteral(" unrecognised?!?");
    }
}

StatusLook statusLook(const DocumentState& doc, qint16 targetDevice)
{
    StatusLook look;
    // Save is switched off explicitly here, not left empty, because an empty value would keep it
    // enabled from an earlier refresh.
    if (doc.SelectedCount < 1) {
        look.editorCaption = QStringLiteral("No Waypoints selected for output - \"Save\" options DISABLED");
        look.saveAsEnabled = false;
        look.saveEnabled = false;
        return look;
    }
    look.editorCaption = countsCaption(doc);
    look.saveAsEnabled = true;
    // Without a loaded document saveEnabled stays empty. With one, Save needs a real file name and
    // a writable file; Save As needs neither.
    if (doc.Loaded)
        look.saveEnabled = doc.FileName != kNewDocumentMarker && !doc.ReadOnly;
    look.fileLabel = fileLabelLook(doc);
    look.windowCaption = kProductTitle + QStringLiteral("     Input file: ") + deviceLongName(doc.InputDevice)
                         + outputDeviceText(targetDevice);
    return look;
}

std::optional<qint32> blinkedLinkTextColour(qint32 background, qint32 text)
{
    if (background != kMissingLinkBackground)
        return std::nullopt;
    // The text alternates between magenta and the background's own colour, in which it vanishes.
    // Text of another colour turns magenta on the first call, so the blink needs no stored phase.
    return text == kMagenta ? kMissingLinkBackground : kMagenta;
}

} // namespace wq
