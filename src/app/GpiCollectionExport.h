#pragma once

#include "app/GpiCollection.h"
#include "context/AppContext.h"

#include <functional>
#include <optional>

namespace wq {

// What the collection dialog starts from.
struct GpiCollectionProposal {
    // The speed unit, whether alerts are wanted and the code page, as chosen last time.
    GpiExportChoices choices;
    // Where the folder and file pickers start.
    QString startFolder;
    // Reads the collection of a folder (given alone) or of files; empty after saying why not.
    std::function<std::optional<GpiCollection>(const QStringList& paths)> read;
};

// The collection as the user left it (its name and its categories' names may be changed) and
// the choices it is written with.
struct GpiCollectionChoice {
    GpiCollection collection;
    GpiExportChoices choices;
};

// Asks the user; empty when cancelled.
using GpiCollectionDialog = std::function<std::optional<GpiCollectionChoice>(const GpiCollectionProposal&)>;

GpiCollectionProposal collectionProposal(AppContext& app, const SettingsStorage& storage,
                                         const GpiIconLoader& loadIcon);

// Keeps the choices (not an icon: each category has its own) and the collection's place for
// next time.
void rememberCollectionChoice(const GpiCollectionChoice& choice, const AppContext& app,
                              SettingsStorage& storage);

// The file of the collection that will be written at path; empty after saying why not.
std::optional<GpiOutput> buildCollectionOutput(AppContext& app, GpiCollectionChoice&& choice,
                                               const QString& path);

// The "Export Collection as Garmin POI (.gpi)..." command: asks for the files and the choices,
// then for the file to write, and writes the collection there. The open document stays as it is.
void ExportGpiCollection(AppContext& app, SettingsStorage& storage, const GpiCollectionDialog& choose,
                         const GpiIconLoader& loadIcon);

// FOLDER.gpi beside the folder, whatever way the folder is spelled.
QString collectionFileBeside(const QString& folder);

// The collection of the folder's files as a run that asks nothing writes it: choices as for a
// single file (speeds in the editor's unit, alerts when any waypoint has one, the automatic code
// page), each category's icon from its picture. What the readers said of the files they read is
// told first. Empty after saying why when the collection cannot be made.
std::optional<GpiOutput> unattendedCollectionOutput(AppContext& app, const QString& folder,
                                                    const QString& path, const GpiIconLoader& loadIcon);

} // namespace wq
