#pragma once

#include "context/AppContext.h"
#include "formats/gpi/GpiContent.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiIconLoader.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace wq {

// One file of a collection, read: a category of the .gpi file.
struct CollectionCategory {
    QString name; // the file's name without its extension, unless the user renames it
    QString sourcePath;
    QString iconPath; // the picture beside the file; empty for the program's own icon
    GpiBitmap icon = builtInGpiIcon();
    // The waypoints selected for output, in file order, their alerts not yet set.
    std::vector<GpiPoi> pois;
    std::vector<AlertFigures> alerts;
    // Waypoints read but not selected for output: duplicates renamed and flagged.
    int leftOut = 0;
    // What the reader said of a file it read, such as placemarks it left out.
    QStringList notes;
};

// Files read as the categories of one .gpi file, whose one group of points the collection names.
struct GpiCollection {
    QString name;
    // The folder the files were found in, or the first file's folder.
    QString folder;
    std::vector<CollectionCategory> categories;

    int poiCount() const;
    bool anyAlert() const;
    // The code page the automatic choice takes for every text of the collection under that name.
    quint16 automaticCodePage(const QString& name) const;
};

// The files of a collection in the folder itself (not its subfolders): GPX, CSV, KML and .gpi
// files, any letter case, hidden ones left aside, in name order.
QStringList collectionFilesIn(const QString& folder);

// Reads a collection: the files of a folder (paths holds it alone) or the files named. Each file
// is read by the program's own reader with the current settings, away from the open document,
// which stays as it is; each becomes one category named after the file, with the BMP or PNG
// picture of the same name beside it (any letter case) as its icon. Empty, after saying which
// file and why, when a file or a picture cannot be read, a file has no waypoint to write, there
// are no files, or the collection holds more waypoints than a document may.
std::optional<GpiCollection> readGpiCollection(AppContext& app, const QStringList& paths,
                                               const GpiIconLoader& loadIcon);

// The points of the collection as one group of categories, each category's icon written once
// however many categories share it; the alerts as chosen. Takes the collection's points.
GpiDraft collectionDraft(GpiCollection&& collection, const GpiExportChoices& choices);

} // namespace wq
