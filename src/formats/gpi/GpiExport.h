#pragma once

#include "context/AppContext.h"
#include "formats/gpi/GpiExportChoices.h"
#include "formats/gpi/GpiWriter.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace wq {

// A .gpi file made from the waypoints selected for output, not yet written.
struct GpiOutput {
    QByteArray bytes;
    int poiCount = 0;
    int categoryCount = 1;
    quint16 codePage = 1252;
};

// What goes into a .gpi file before its code page is chosen: the group's name, the categories
// with their icons and the points.
struct GpiDraft {
    QString group;
    std::vector<GpiCategory> categories;
    std::vector<GpiBitmap> icons;
    std::vector<GpiPoi> pois;
    // The names the document knows the points by, for messages; without them a message names a
    // point by its name in the file and its category.
    QStringList storeNames;
};

// Makes the file that will be written at path (whose name goes into its header) with a creation
// time of its own, in the code page given, else the first that holds every text. Asks before a
// code page the user forced replaces characters it lacks, naming the first point affected.
// Empty, after telling the user why, when a text is too long for the format or the user declined.
std::optional<GpiOutput> buildGpiOutput(AppContext& app, GpiDraft draft, std::optional<quint16> codePage,
                                        const QString& path);

// The same for the waypoints selected for output, as one category named and drawn as chosen;
// empty, after saying so, when none is selected.
std::optional<GpiOutput> buildGpiOutput(AppContext& app, const GpiExportChoices& choices,
                                        const QString& path);

// Writes the file through path + ".NEW", keeping the previous file as path + ".OLD", and forces
// it and its folder's entries to the disk. Reports failures; with removePartial a half-written
// ".NEW" file is removed again. Gives true when the file is in place.
bool putGpiFile(AppContext& app, const QString& path, const GpiOutput& output, bool removePartial);

// "12 POIs written to PATH" ("12 POIs in 3 categories written to PATH" for several), with a
// caution when the texts needed UTF-8.
QString gpiWrittenMessage(const GpiOutput& output, const QString& path);

// path with ".gpi" appended unless it already ends so, in any letter case.
QString withGpiExtension(const QString& path);

// The file dialog of a .gpi file about to be written, the name proposed.
SaveDialogRequest gpiSaveRequest(const QString& title, const QString& fileName);

// Whether the chosen path is no place for the file (the open document's own file), after
// saying so with the command's name.
bool refusedAsOpenDocument(AppContext& app, const QString& path, const QString& command);

// The "Export as Garmin POI (.gpi)..." command: asks for the choices (kept in storage for next
// time) and a file, and writes the waypoints selected for output there.
void ExportGpi(AppContext& app, SettingsStorage& storage, const GpiChoicesDialog& choose);

} // namespace wq
