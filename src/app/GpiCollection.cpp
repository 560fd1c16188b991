/*
 * Reads a folder or a list of waypoint files into one collection, a category for each file, and
 * turns it into the draft of a GPI file. Each file goes through OpenFileWorker in an AppContext of
 * its own, with its messages captured instead of shown. The first file that cannot be used stops
 * the reading, so a caller gets a whole collection or none. collectionDraft uses the collection up
 * by moving its points out, so counts, alerts and the code page must be asked for before it.
 */
#include "app/GpiCollection.h"

#include "app/FileCommands.h"
#include "formats/common/ReadingDocument.h"
#include "text/ReadingOrder.h"

#include <QDir>
#include <QFileInfo>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QStringList kCollectionSuffixes = {QStringLiteral("gpx"), QStringLiteral("csv"), QStringLiteral("kml"),
                                         QStringLiteral("gpi")};
// The order is the order of preference: when both pictures are there, the BMP is taken.
const QStringList kPictureSuffixes = {QStringLiteral("bmp"), QStringLiteral("png")};

// Stands between a reader and the person: keeps what the reader says of its file instead of
// showing it, so that the collection can say it once, naming the file. Questions take their
// safe answer; the window stays responsive.
class CapturingUserInterface : public UserInterface {
public:
    explicit CapturingUserInterface(UserInterface& outer) : outer_(outer) {}

    // In the order the reader gave them; they end up as the reason for a refusal or as the
    // category's notes.
    QStringList texts;

    Answer showMessage(const Message& message) override
    {
        texts << message.text;
        switch (message.buttons) {
        case MessageButtons::Ok: return Answer::Ok;
        case MessageButtons::YesNo: return Answer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }
    // Nothing comes back from this and the two file dialogs below, which a caller takes as
    // cancelled.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return {}; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return {}; }
    void beep() override {}
    void processEvents() override { outer_.processEvents(); }
    void pushBusyCursor() override { outer_.pushBusyCursor(); }
    void popBusyCursor() override { outer_.popBusyCursor(); }

protected:
    // Ending the program is passed on to the real interface, not captured.
    void exitProcess(int exitCode) override { outer_.endProgram(exitCode); }

private:
    UserInterface& outer_;
};

// A file's category, or why the file cannot be one.
struct CategoryOutcome {
    // Either this is set and problem is empty, or this is empty and problem says why.
    std::optional<CollectionCategory> category;
    QString problem;
};

CategoryOutcome refused(const QString& problem)
{
    return CategoryOutcome{std::nullopt, problem};
}

// The BMP or PNG picture of the file's name beside it, in any letter case; empty when there is none.
QString pictureBeside(const QString& path)
{
    const QFileInfo file(path);
    // The folder is listed and compared by name, so that letter case does not matter on file
    // systems that tell it apart.
    const QStringList entries = file.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& suffix : kPictureSuffixes) {
        // For shops.v2.csv this is shops.v2.bmp, and shops.v2.png in the second round.
        const QString wanted = file.completeBaseName() + u'.' + suffix;
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return file.dir().filePath(entry);
        }
    }
    return {};
}

// Why a reader that gave up said nothing: it does not say so of a file that is not there.
QString silentFailure(const QString& path)
{
    return QFileInfo::exists(path) ? QStringLiteral("It could not be read.") : QStringLiteral("It does not exist.");
}

// Reads the file with the program's own reader into a context of its own, so that the open
// document stays as it is and no rule of the window's (such as a placeholder for a file without
// waypoints) applies.
CategoryOutcome readCategory(AppContext& app, const QString& path)
{
    // The interface and the view are declared before the context that works with them, so that
    // they outlive it.
    CapturingUserInterface capture(app.ui);
    HeadlessDocumentView view;
    AppContext reading{capture, view};
    reading.settings = app.settings;
    reading.knownSymbols = app.knownSymbols;
    reading.decimalSymbol = app.decimalSymbol;
    reading.placeholderImagePath = app.placeholderImagePath;
    reading.fileSystem = app.fileSystem;
    reading.clock = app.clock;
    if (!OpenFileWorker(reading, path))
        return refused(capture.texts.isEmpty() ? silentFailure(path) : capture.texts.join(kCrLf + kCrLf));
    if (reading.store.isEmpty())
        return refused(QStringLiteral("It holds no waypoints."));

    CollectionCategory category;
    category.name = QFileInfo(path).completeBaseName();
    category.sourcePath = path;
    // What the reader said although it succeeded is kept here, so that it can still be told.
    category.notes = capture.texts;
    category.pois.reserve(std::size_t(reading.store.count()));
    category.alerts.reserve(std::size_t(reading.store.count()));
    // Points and alerts are added in pairs, so index i means the same waypoint in both lists;
    // collectionDraft relies on this. Waypoints that are not selected are only counted.
    reading.store.forEach([&](const WaypointRecord& w) {
        if (!w.Selected) {
            ++category.leftOut;
            return;
        }
        category.pois.push_back(poiOf(w, app.decimalSymbol));
        category.alerts.push_back(alertFiguresOf(w, app.decimalSymbol));
    });
    // A file with five waypoints, none selected, has leftOut at 5 and no points; it is refused,
    // not made an empty category.
    if (category.pois.empty())
        return refused(QStringLiteral("None of its waypoints is selected for output."));
    return CategoryOutcome{std::move(category), QString()};
}

CategoryOutcome readCategoryWithIcon(AppContext& app, const QString& path, const GpiIconLoader& loadIcon)
{
    CategoryOutcome outcome = readCategory(app, path);
    if (!outcome.category)
        return outcome;
    const QString picture = pictureBeside(path);
    if (picture.isEmpty())
        return outcome;
    // A picture that is there but cannot be read refuses the file instead of dropping the icon.
    // With an empty loadIcon, any file with a picture beside it is refused.
    const std::optional<GpiBitmap> icon = loadIcon ? loadIcon(picture) : std::nullopt;
    if (!icon)
        return refused(QStringLiteral("Its icon ") + QDir::toNativeSeparators(picture)
                       + QStringLiteral(" cannot be read as a picture."));
    outcome.category->iconPath = picture;
    outcome.category->icon = *icon;
    return outcome;
}

void tellRefusal(AppContext& app, const QString& text)
{
    app.ui.message(MessageIcon::Critical, text + kCrLf + kCrLf + QStringLiteral("Nothing was written."));
}

QString collectionNameOf(const QString& folder)
{
    // The path is made absolute and cleaned first, because fileName() gives nothing for "maps/"
    // and just the dot for ".". A root folder has no name even then and becomes "Collection".
    const QString name = QFileInfo(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())).fileName();
    return name.isEmpty() ? QStringLiteral("Collection") : name;
}

} // namespace

int GpiCollection::poiCount() const
{
    int count = 0;
    for (const CollectionCategory& category : categories)
        count += int(category.pois.size());
    return count;
}

bool GpiCollection::anyAlert() const
{
    for (const CollectionCategory& category : categories) {
        for (const AlertFigures& alert : category.alerts) {
            if (alert.any())
                return true;
        }
    }
    return false;
}

// Gathers the characters of the group name, the category names and all points before choosing, so
// that the code page is picked for the whole collection. The group name is passed in because it
// may differ from the collection's own.
quint16 GpiCollection::automaticCodePage(const QString& groupName) const
{
    TextCharacters characters;
    characters.add(groupName);
    for (const CollectionCategory& category : categories) {
        characters.add(category.name);
        for (const GpiPoi& poi : category.pois)
            characters.add(poi);
    }
    return characters.automaticCodePage();
}

QStringList collectionFilesIn(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // Subfolders are not entered, and hidden files are left out because the filter does not ask
    // for them.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files)) {
        if (kCollectionSuffixes.contains(entry.suffix(), Qt::CaseInsensitive))
            names << entry.fileName();
    }
    QStringList paths;
    // readingOrder gives positions in names, not names. This order becomes the order of the
    // categories.
    for (qsizetype i : readingOrder(names))
        paths << dir.filePath(names[i]);
    return paths;
}

std::optional<GpiCollection> readGpiCollection(AppContext& app, const QStringList& paths,
                                               const GpiIconLoader& loadIcon)
{
    GpiCollection collection;
    QStringList files = paths;
    // A single folder stands for the files in it. A list of files takes its name from the folder
    // of the first one, and an empty list gives nothing, without a message.
    if (paths.size() == 1 && QFileInfo(paths.front()).isDir()) {
        collection.folder = paths.front();
        files = collectionFilesIn(collection.folder);
        if (files.isEmpty()) {
            tellRefusal(app, QStringLiteral("The folder ") + QDir::toNativeSeparators(collection.folder)
                                 + QStringLiteral(" holds no GPX, CSV, KML or GPI file."));
            return std::nullopt;
        }
    } else if (!paths.isEmpty()) {
        collection.folder = QFileInfo(paths.front()).absolutePath();
    } else {
        return std::nullopt;
    }
    collection.name = collectionNameOf(collection.folder);

    BusyCursor busy(app.ui);
    for (const QString& path : std::as_const(files)) {
        CategoryOutcome outcome = readCategoryWithIcon(app, path, loadIcon);
        if (!outcome.category) {
            tellRefusal(app, QStringLiteral("The file ") + QDir::toNativeSeparators(path)
                                 + QStringLiteral(" of the collection cannot be used:") + kCrLf + kCrLf + outcome.problem);
            return std::nullopt;
        }
        collection.categories.push_back(std::move(*outcome.category));
        // Tested after each file, so that reading stops as soon as the limit is passed; exactly
        // kMaxWaypoints is still accepted. Only selected waypoints count.
        if (collection.poiCount() > kMaxWaypoints) {
            tellRefusal(app, QStringLiteral("The collection holds more than ") + QString::number(kMaxWaypoints)
                                 + QStringLiteral(" waypoints to write, the most a file of this program holds."));
            return std::nullopt;
        }
    }
    return collection;
}

GpiDraft collectionDraft(GpiCollection&& collection, const GpiExportChoices& choices)
{
    GpiDraft draft;
    draft.group = collection.name;
    draft.pois.reserve(std::size_t(collection.poiCount()));
    for (CollectionCategory& category : collection.categories) {
        // Equal icons are stored once and shared by index: categories with the icons A, B, A give
        // the list A, B and the indexes 0, 1, 0.
        const auto known = std::find(draft.icons.begin(), draft.icons.end(), category.icon);
        // Worked out before push_back, which may make the iterator invalid. For a new icon it
        // equals the old size, the very place the icon then gets.
        const std::size_t icon = std::size_t(known - draft.icons.begin());
        if (known == draft.icons.end())
            draft.icons.push_back(category.icon);
        // The id is the category's position in draft.categories, so it is taken before the
        // category is added.
        const auto id = quint16(draft.categories.size());
        draft.categories.push_back(GpiCategory{category.name, icon});
        for (std::size_t i = 0; i < category.pois.size(); ++i) {
            GpiPoi& poi = draft.pois.emplace_back(std::move(category.pois[i]));
            poi.category = id;
            setAlert(poi, category.alerts[i], choices);
        }
        // Given back at once: the largest collection's points take tens of megabytes.
        category.pois = {};
        category.alerts = {};
    }
    return draft;
}

} // namespace wq
