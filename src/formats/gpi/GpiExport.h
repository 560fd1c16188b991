#pragma once

#include "context/AppContext.h"
#include "formats/common/SafeReplacement.h"
#include "formats/gpi/GpiExportChoices.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace wq {

// A .gpi file made from the waypoints selected for output, not yet written.
struct GpiOutput {
    QByteArray bytes;
    int poiCount = 0;
    quint16 codePage = 1252;
};

// Makes the file that will be written at path (whose name goes into its header) with a creation
// time of its own. Asks before a code page the user forced replaces characters it lacks, naming
// the first waypoint affected. Empty, after telling the user why, when nothing is selected,
// a text is too long for the format, or the user declined.
std::optional<GpiOutput> buildGpiOutput(AppContext& app, const GpiExportChoices& choices,
                                        const QString& path);

// Writes the file through path + ".NEW", keeping the previous file as path + ".OLD" when asked
// to, and forces it and its folder's entries to the disk. Reports failures. Gives true when the
// file is in place.
bool putGpiFile(AppContext& app, const QString& path, const GpiOutput& output,
                Backup backup = Backup::Keep);

// "12 POIs written to PATH", with a caution when the texts needed UTF-8.
QString gpiWrittenMessage(const GpiOutput& output, const QString& path);

// path with ".gpi" appended unless it already ends so, in any letter case.
QString withGpiExtension(const QString& path);

// The "Export as Garmin POI (.gpi)..." command: asks for the choices (kept in storage for next
// time) and a file, and writes the waypoints selected for output there.
void ExportGpi(AppContext& app, SettingsStorage& storage, const GpiChoicesDialog& choose);

} // namespace wq
