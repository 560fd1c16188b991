/*
 * Turns a set of waypoint files into one .gpi file, either through dialogs or without asking. Both
 * routes meet in buildCollectionOutput, which makes the output for a given path from a collection
 * and its choices. The interactive route also stores the choices and writes the file, while the
 * unattended one hands the output back to its caller. Building uses up the collection, so whatever
 * needs its name, folder or notes has to come first.
 */
#include "app/GpiCollectionExport.h"

#include "app/RememberedFolders.h"
#include "formats/common/ExportDestination.h"

#include <QDir>
#include <QFileInfo>

namespace wq {

namespace {

const QString kCommand = QStringLiteral("Export Collection as Garmin POI...");

} // namespace

GpiCollectionProposal collectionProposal(AppContext& app, const SettingsStorage& storage,
                                         const GpiIconLoader& loadIcon)
{
    GpiCollectionProposal proposal;
    proposal.choices = defaultGpiChoices(app);
    // Each category is named after its own file, so the default category name is dropped.
    proposal.choices.category.clear();
    applyStoredGpiChoices(proposal.choices, app, storage);
    proposal.startFolder = startFolder(storage, FileKind::GpiCollection);
    // The reader keeps its own copy of loadIcon but only a reference to app, so app must outlive
    // the proposal.
    proposal.read = [&app, loadIcon](const QStringList& paths) { return readGpiCollection(app, paths, loadIcon); };
    return proposal;
}

void rememberCollectionChoice(const GpiCollectionChoice& choice, const AppContext& app, SettingsStorage& storage)
{
    rememberGpiTextChoices(choice.choices, app, storage);
    rememberFolder(storage, FileKind::GpiCollection, choice.collection.folder);
}

std::optional<GpiOutput> buildCollectionOutput(AppContext& app, GpiCollectionChoice&& choice, const QString& path)
{
    GpiExportChoices choices = choice.choices;
    // anyAlert has to be asked before the next line moves the collection away. Alerts wanted but
    // set on no waypoint give true && false, so none are written.
    choices.writeAlerts = choices.writeAlerts && choice.collection.anyAlert();
    return buildGpiOutput(app, collectionDraft(std::move(choice.collection), choices), choices.codePage, path);
}

void ExportGpiCollection(AppContext& app, SettingsStorage& storage, const GpiCollectionDialog& choose,
                         const GpiIconLoader& loadIcon)
{
    if (app.document.Busy) {
        app.ui.beep();
        return;
    }
    std::optional<GpiCollectionChoice> choice = choose(collectionProposal(app, storage, loadIcon));
    if (!choice)
        return;
    // Kept before the save dialog, so cancelling there does not lose the choices.
    rememberCollectionChoice(*choice, app, storage);

    const std::optional<QString> chosen =
        app.ui.askSaveFile(gpiSaveRequest(QStringLiteral("Export Collection as Garmin POI"), choice->collection.name));
    if (!chosen || chosen->isEmpty())
        return;
    // The extension is settled first so that the checks below see the path that will be written.
    const QString path = withGpiExtension(*chosen);
    if (refusedAsOpenDocument(app, path, kCommand) || !mayExportTo(app, path))
        return;
    const std::optional<GpiOutput> output = buildCollectionOutput(app, std::move(*choice), path);
    if (output && putGpiFile(app, path, *output, false))
        app.ui.message(MessageIcon::Information, gpiWrittenMessage(*output, path));
}

QString collectionFileBeside(const QString& folder)
{
    // Cleaning drops a trailing slash, which would leave fileName empty: /maps/x/../pois/ becomes
    // /maps/pois and gives /maps/pois.gpi.
    const QFileInfo cleaned(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    return cleaned.dir().filePath(cleaned.fileName() + QStringLiteral(".gpi"));
}

std::optional<GpiOutput> unattendedCollectionOutput(AppContext& app, const QString& folder, const QString& path,
                                                    const GpiIconLoader& loadIcon)
{
    std::optional<GpiCollection> collection = readGpiCollection(app, {folder}, loadIcon);
    if (!collection)
        return std::nullopt;
    for (const CollectionCategory& category : collection->categories) {
        for (const QString& note : category.notes)
            app.ui.message(MessageIcon::Information,
                           QDir::toNativeSeparators(category.sourcePath) + QStringLiteral(":\r\n") + note);
    }
    GpiCollectionChoice choice{std::move(*collection), defaultGpiChoices(app)};
    choice.choices.writeAlerts = true; // where any waypoint has an alert
    return buildCollectionOutput(app, std::move(choice), path);
}

} // namespace wq
