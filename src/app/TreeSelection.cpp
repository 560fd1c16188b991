/*
 * Keeps three things in step when the tree is used: the Selected flags in the store, the selected
 * count in the document and the check boxes in the view. Flags are changed on a record and then
 * committed, after which the count and the root's box follow. When a toggle does not fit the
 * stored flag, everything is recounted from the store. Clicks first commit what the editor holds,
 * so that moving to another waypoint loses no typing.
 */
#include "app/TreeSelection.h"

#include "context/WaypointOperations.h"

namespace wq {

namespace {

// The tree stays disabled while a check box is handled, so no second toggle can start.
class TreeDisabled {
public:
    explicit TreeDisabled(AppContext& app) : app_(app) { app_.view.setEnabled(Control::Tree, false); }
    // Switches the tree on whatever its earlier state was, so these guards must not be nested: the
    // inner one would end the outer one's protection.
    ~TreeDisabled() { app_.view.setEnabled(Control::Tree, true); }
    TreeDisabled(const TreeDisabled&) = delete;
    TreeDisabled& operator=(const TreeDisabled&) = delete;

private:
    AppContext& app_;
};

bool allSelected(const DocumentState& doc)
{
    // True for an empty document as well, 0 of 0, so the root then shows as checked.
    return doc.SelectedCount == doc.WaypointCount;
}

void finishCheck(AppContext& app)
{
    app.view.setRootChecked(allSelected(app.document));
    app.view.updateStatus();
}

// Sets the selection of the record named `name`; gives false when it already was so.
bool selectRecord(AppContext& app, const QString& name, bool checked)
{
    WaypointRecord& current = app.CurrentWaypoint;
    // The current waypoint is changed through the editor's working copy, which may hold edits the
    // store lacks; changing only the stored record would leave the copy with the old flag.
    if (name == current.Name) {
        if (current.Selected == checked)
            return false;
        current.Selected = checked;
        CommitWaypoint(app, current);
        return true;
    }
    const WaypointRecord* stored = app.store.find(name);
    if (!stored || stored->Selected == checked)
        return false;
    // The store hands out a const record, so a copy is changed and committed.
    WaypointRecord record = *stored;
    record.Selected = checked;
    CommitWaypoint(app, record);
    return true;
}

} // namespace

void RootCheckToggled(AppContext& app, bool checked)
{
    TreeDisabled disabled(app);
    BusyCursor busy(app.ui);
    app.view.scrollToFirstWaypoint();
    for (int position = 1; position <= app.store.count(); ++position) {
        WaypointRecord record = app.store.at(position);
        app.view.setNodeChecked(record.Name, checked);
        record.Selected = checked;
        // The working copy follows too; otherwise its next commit would carry the old flag.
        app.CurrentWaypoint.Selected = checked;
        CommitWaypoint(app, record);
    }
    app.document.SelectedCount = checked ? app.document.WaypointCount : 0;
    finishCheck(app);
}

void NodeCheckToggled(AppContext& app, const QString& tag, bool checked)
{
    TreeDisabled disabled(app);
    {
        BusyCursor busy(app.ui);
        if (selectRecord(app, tag, checked)) {
            // Adjusted by one only because selectRecord reported a real change; counting a
            // repeated toggle would make the total drift from the flags.
            app.document.SelectedCount += checked ? 1 : -1;
            finishCheck(app);
            return;
        }
    }
    // Reached when the tag names no record or its flag already had this value, which means tree
    // and store disagree. The inner block has ended by now, so its busy cursor is gone before the
    // resync sets its own.
    ResyncSelection(app);
}

void ResyncSelection(AppContext& app)
{
    {
        BusyCursor busy(app.ui);
        int selected = 0;
        app.store.forEach([&app, &selected](const WaypointRecord& w) {
            const bool on = w.Selected;
            if (on)
                ++selected;
            app.view.setNodeChecked(w.Name, on);
        });
        app.document.SelectedCount = qint16(selected);
        app.view.updateStatus();
        app.view.setRootChecked(allSelected(app.document));
    }
    app.ui.beep();
}

void RootClicked(AppContext& app)
{
    app.view.validateUserInput();
    CommitWaypoint(app, app.CurrentWaypoint);
    const int current = app.document.CurrentIndex;
    // Positions count from 1, so an index of 0 selects no node.
    if (current >= 1 && current <= app.store.count())
        app.view.selectTreeNode(app.store.at(current).Name);
    app.view.scrollToFirstWaypoint();
}

void NodeClicked(AppContext& app, const QString& tag)
{
    // Found before the editor is validated: a new name still in the Name box renames the shown
    // waypoint, which may be the one clicked; its place in the store stays.
    const std::optional<int> position = app.store.positionOf(tag.trimmed());
    app.view.validateUserInput();
    CommitWaypoint(app, app.CurrentWaypoint);
    if (!position) {
        app.ui.message(MessageIcon::Critical, QStringLiteral("?Couldn't find ") + tag + QStringLiteral(" in Treeview"),
                       MessageButtons::Ok, QStringLiteral("FATAL INTERNAL ERROR"));
        app.ui.endProgram(1);
    }
    app.document.CurrentIndex = qint16(*position);
    // The name is read again by position, because the commit above may have renamed this very
    // waypoint and made the tag stale.
    app.view.selectTreeNode(app.store.at(*position).Name);
    ShowCurrentWaypoint(app);
}

void SortTree(AppContext& app)
{
    // Exactly 1000 waypoints are sorted without a question; 1001 bring it up.
    if (app.document.WaypointCount > kSortQuestionAbove
        && app.ui.message(MessageIcon::Question,
                          QStringLiteral("Warning: this could be a LENGTHY operation! - Continue? "),
                          MessageButtons::OkCancel)
               == Answer::Cancel)
        return;
    BuildTree(app, true);
    // The rebuilt tree needs the current waypoint's node selected anew.
    app.view.selectTreeNode(app.CurrentWaypoint.Name);
}

} // namespace wq
