#pragma once

#include "context/AppContext.h"

#include <QString>
#include <functional>
#include <optional>

namespace wq {

// The name of the file the KML viewer is shown, inside the program's private temporary folder.
inline const QString kViewerFileName = QStringLiteral("Wayquill Editor.kml");

// Writes the waypoints selected for output as KML 2.1 at path, through path + ".NEW" and a
// backup in path + ".OLD". Decorated adds red captions and shows JPEG links as the placemarks'
// icons. Reports its own failures and, on success, how many waypoints were written. Returns true
// only when the new file is in place at path.
bool WriteKML(AppContext& app, const QString& path, bool decorated);

// The "Export as KML..." command: asks for a file and writes the plain layout there.
void ExportKml(AppContext& app);

// Opens a file in the desktop's viewer: nothing when the viewer started, otherwise why it did not
// and what helps, in a sentence for the user.
using ViewerOpener = std::function<std::optional<QString>(const QString& path)>;

// The "View in Google Earth" command: writes the decorated layout into the private temporary
// folder and hands the file to openInViewer; a viewer that did not start is reported with its cause.
void ViewInGoogleEarth(AppContext& app, const ViewerOpener& openInViewer);

} // namespace wq
