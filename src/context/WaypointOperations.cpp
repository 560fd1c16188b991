/*
 * Changes waypoints in the store and keeps the document's counts, the current index, the editor's
 * working copy and the tree in step with it. Creating and deleting both adjust the counts first
 * and then go through ShowCurrentWaypoint, which loads the working copy from the current index.
 * That index counts from 1, and 0 means that no waypoint is current. ShowCurrentWaypoint and
 * CreateWaypoint call each other when a loaded document turns out to be empty.
 */
#include "context/WaypointOperations.h"

#include "text/NumberText.h"

namespace wq {

namespace {

const QString kFatalCaption = QStringLiteral("FATAL INTERNAL ERROR");

// Does not return, so CommitWaypoint can use the position after its check without a further test.
[[noreturn]] void failCommit(AppContext& app, const QString& name)
{
    app.ui.message(MessageIcon::Critical,
                   QStringLiteral("Failed to add/change waypoint \"") + name
                       + QStringLiteral("\"\r\nProbable duplicate name"),
                   MessageButtons::Ok, kFatalCaption);
    app.ui.endProgram(1);
}

} // namespace

// For example, "123" becomes "#123", while a name that does not read as a number comes back
// unchanged.
QString markNumericName(QString name, QChar decimalSymbol)
{
    if (readsAsNumber(name, decimalSymbol))
        name.prepend(u'#');
    return name;
}

void CommitWaypoint(AppContext& app, WaypointRecord& record, const QString& newName)
{
    WaypointRecord stored = record;
    const std::optional<int> position = app.store.positionOf(record.Name, app.document.CurrentIndex);
    if (!position)
        failCommit(app, record.Name);
    // The comparison runs before the rename, with the old name still in the copy. A given new name
    // counts as a change without comparing.
    if (!newName.isEmpty() || !SameStored(stored, app.store.at(*position)))
        app.document.Changed = true;
    // Kept for the message, because record.Name already holds the new name if the replacement
    // fails.
    const QString nameBefore = record.Name;
    if (!newName.isEmpty()) {
        record.Name = newName;
        stored.Name = newName;
    }
    if (app.store.replaceAt(*position, std::move(stored)) != WaypointStore::Result::Done)
        failCommit(app, nameBefore);
}

bool DeleteWaypoint(AppContext& app, const WaypointRecord& record)
{
    DocumentState& doc = app.document;
    // The count follows the node's check box; without a tree, the record's flag says the same.
    const WaypointRecord* stored = app.store.find(record.Name);
    // Must be read before the record and its node are removed below, since both sources of the
    // answer go away with them.
    const bool wasSelected = app.view.isNodeChecked(record.Name).value_or(stored && stored->Selected);
    app.store.removeKey(record.Name);
    // At index 3 the current waypoint becomes 2. At index 1 the index stays, so the waypoint that
    // followed moves into its place.
    if (doc.CurrentIndex > 1)
        --doc.CurrentIndex;
    --doc.WaypointCount;
    if (wasSelected)
        --doc.SelectedCount;
    app.view.removeTreeNode(record.Name);
    // The root sums up the nodes that are left.
    app.view.setRootChecked(doc.SelectedCount == doc.WaypointCount);
    ShowCurrentWaypoint(app);
    app.view.selectTreeNode(app.CurrentWaypoint.Name);
    doc.Changed = true;
    return true;
}

bool CreateWaypoint(AppContext& app, const QString& name)
{
    // Only a truly empty name brings up the question; a name of blanks is trimmed to nothing and
    // gives false without asking.
    QString newName = name.trimmed();
    if (name.isEmpty()) {
        const std::optional<QString> answer = app.ui.inputBox(
            QStringLiteral("New Waypoint Name? "), QStringLiteral("Create NEW Waypoint"), QString());
        newName = answer.value_or(QString()).trimmed();
    }
    if (newName.isEmpty())
        return false;
    // Marked before the duplicate check, so that a typed 12 is compared as "#12", the name it
    // would be stored under.
    newName = markNumericName(newName, app.decimalSymbol);
    if (app.store.contains(newName)) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("Waypoint of that name already exists"));
        return false;
    }
    WaypointRecord record = blankWaypoint(app.decimalSymbol);
    record.Name = newName;
    record.NodeColour = kColourRed;
    if (app.store.append(record) != WaypointStore::Result::Done)
        return false;
    DocumentState& doc = app.document;
    ++doc.WaypointCount;
    ++doc.SelectedCount;
    // The record was appended and positions start at 1, so the new count is also its position.
    doc.CurrentIndex = doc.WaypointCount;
    app.view.updateStatus();
    ShowCurrentWaypoint(app);
    BuildTree(app, false);
    doc.Changed = true;
    return true;
}

void ShowCurrentWaypoint(AppContext& app)
{
    DocumentState& doc = app.document;
    if (doc.CurrentIndex == 0) {
        // The made-up waypoint is for the window, where the user sees it; a run without one
        // must not write it.
        if (!doc.Loaded || app.unattended)
            return;
        app.ui.message(MessageIcon::Information,
                       QStringLiteral("Found no Waypoints in this file\r\n"
                                      "You should double-check that it really is a valid file"));
        // CreateWaypoint sets the current index before it calls back into this function, so the
        // nested call skips this branch and the recursion ends there.
        if (!CreateWaypoint(app, QStringLiteral("I have added this for you"))) {
            app.ui.message(MessageIcon::Critical, QStringLiteral("Failed to fabricate new waypoint"),
                           MessageButtons::Ok, QStringLiteral("FATAL INTERNAL ERROR"));
            app.ui.endProgram(1);
        }
        doc.WaypointCount = 1;
        doc.CurrentIndex = 1;
        doc.SelectedCount = 1;
    }
    if (doc.CurrentIndex > app.store.count())
        return;
    app.CurrentWaypoint = app.store.at(doc.CurrentIndex);
    app.view.showWaypoint(app.CurrentWaypoint);
}

bool hasCurrentWaypoint(const AppContext& app)
{
    return app.document.CurrentIndex >= 1 && app.document.CurrentIndex <= app.store.count();
}

// The selected count is taken afresh from the store's flags and replaces whatever the callers had
// counted. Busy is true only while the tree is being filled, and is false afterwards even if it
// was set before.
void BuildTree(AppContext& app, bool sorted)
{
    DocumentState& doc = app.document;
    int selected = 0;
    app.store.forEach([&selected](const WaypointRecord& w) {
        if (w.Selected)
            ++selected;
    });
    doc.SelectedCount = qint16(selected);
    doc.Busy = true;
    app.view.fillTree(app.store, sorted);
    doc.Busy = false;
}

} // namespace wq
