/*
 * Holds what file readers share: error texts, the staging of finished waypoints, and the
 * document's state around a reading. Waypoints gather in StagedWaypoints, where duplicate names
 * are settled one by one, and reach the document's store only through moveTo. A reading that fails
 * before that leaves a merge's document untouched, and settleAfterFailure then brings store, file
 * state and tree back in step.
 */
#include "formats/common/ReadingDocument.h"

#include "context/Product.h"
#include "context/Settings.h"
#include "context/WaypointOperations.h"
#include "store/PackedTexts.h"

namespace wq {

QString overflowMessage()
{
    return QStringLiteral("OVERFLOW - there is currently a limit of 32767 Waypoints .. email ")
           + kProductContactAddress;
}

ReaderError duplicateNameError(const QString& name)
{
    constexpr int kDuplicateName = 4; // the number every reader gives this error
    return ReaderError{kDuplicateName, QStringLiteral("Duplicate Waypoint name"), name};
}

QString duplicateNameRefusal(const AppContext& app, const ReaderError& error)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text = error.description + crLf
                   + QStringLiteral("Try re-running with the 'Auto-rename duplicates' option set");
    if (!app.unattended)
        return text;
    return text + crLf + crLf + QStringLiteral("The first duplicate name is \"") + error.duplicateName
           + QStringLiteral("\". Files with duplicate names are read when AutoRename=True is set in "
                            "the [Options] group of ")
           + NativeSettingsStorage::location() + QStringLiteral(" (in the window: Tools|Options, \"")
           + kAutoRenameCaption + QStringLiteral("\").");
}

bool StagedWaypoints::add(std::unique_ptr<WaypointRecord>& waypoint, int& renameCounter)
{
    // Packed before the name is settled, so a refused waypoint goes back to the caller already
    // packed.
    packTexts(*waypoint, texts_);
    // An open meets only the names staged so far, so the add itself tells whether the name is
    // taken; a merge must look at the document's names too.
    if (!app_.document.Merging && staged_.append(waypoint) == WaypointStore::Result::Done)
        return true;
    // Relies on a refused append leaving the waypoint in the pointer, since it is used again here.
    if (!resolveDuplicateName(*waypoint, app_.duplicatePolicy(), renameCounter,
                              [this](const QString& name) { return isTaken(name); }))
        return false;
    // For a merge this is the first append; for an open it is the second, after the one above was
    // turned down.
    staged_.append(waypoint);
    return true;
}

bool StagedWaypoints::isTaken(const QString& name) const
{
    // The document's names count only in a merge; an open ignores what the store holds.
    return (app_.document.Merging && app_.store.contains(name)) || staged_.contains(name);
}

void setReadingControlsEnabled(DocumentView& view, bool on)
{
    for (Control control : {Control::EditorFrame, Control::Tree, Control::DeleteWaypoint,
                            Control::AddWaypoint, Control::Save, Control::SaveAs, Control::Merge,
                            Control::Export, Control::GoogleEarth})
        view.setEnabled(control, on);
}

void emptyStore(AppContext& app)
{
    app.store.clear();
    DocumentState& doc = app.document;
    // DocumentState keeps these numbers apart from the store, so they have to be reset along with
    // it.
    doc.WaypointCount = 0;
    doc.CurrentIndex = 0;
    doc.SelectedCount = 0;
}

void forgetFile(DocumentState& doc)
{
    doc.Loaded = false;
    doc.FileName.clear();
    doc.ReadOnly = false;
}

void settleAfterFailure(AppContext& app, bool rebuildEmptyTree)
{
    // Must return before the store is emptied, because it still holds the document being merged
    // into.
    if (app.document.Merging) {
        BuildTree(app, false);
        return;
    }
    // Store and file state are cleared first, so that a rebuilt tree finds no waypoints.
    emptyStore(app);
    forgetFile(app.document);
    if (rebuildEmptyTree)
        BuildTree(app, false);
    else
        app.view.setEnabled(Control::Merge, false);
}

} // namespace wq
