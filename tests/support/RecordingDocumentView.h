/*
 * Stands in for the window: document operations call the overrides, which only note the call in
 * public fields for the test to compare afterwards. Nothing is passed back to the caller, and
 * nothing resets the fields between operations, so counts and histories add up over the life of
 * the object.
 */
#pragma once

#include "context/DocumentView.h"
#include "store/WaypointStore.h"
#include "support/Waypoints.h"

#include <QMap>
#include <QStringList>

namespace wq::test {

// Remembers what document operations did to the window.
class RecordingDocumentView : public DocumentView {
public:
    QStringList shown;            // names shown in the editor, in order
    // Replaced as a whole by each fill. Removing or renaming a node does not change it, so it can
    // differ from what a real tree would show by then.
    QStringList treeNames;        // the tree as last filled
    int treeFills = 0;
    bool lastFillSorted = false;
    QStringList removedNodes;
    QStringList selectedNodes;
    QStringList renamedNodes;     // "old>new"
    int statusUpdates = 0;
    QStringList progress;
    // Keeps the last state for each control; a control that was never set has no entry, which
    // differs from false.
    QMap<Control, bool> enabled;
    QMap<QString, bool> nodeChecks; // last check state set for each node
    QList<bool> rootChecks;
    int firstWaypointScrolls = 0;

    void showWaypoint(const WaypointRecord& r) override { shown << r.Name; }
    void fillTree(const WaypointStore& store, bool sorted) override
    {
        ++treeFills;
        lastFillSorted = sorted;
        // The names are copied now, so later changes to the store do not show here until the next
        // fill.
        treeNames = namesIn(store);
    }
    void removeTreeNode(const QString& name) override { removedNodes << name; }
    void selectTreeNode(const QString& name) override { selectedNodes << name; }
    void renameTreeNode(const QString& oldName, const QString& newName) override
    {
        renamedNodes << oldName + QLatin1Char('>') + newName;
    }
    void setNodeChecked(const QString& name, bool checked) override { nodeChecks[name] = checked; }
    void setRootChecked(bool checked) override { rootChecks << checked; }
    void scrollToFirstWaypoint() override { ++firstWaypointScrolls; }
    void updateStatus() override { ++statusUpdates; }
    void setLoadingProgress(const QString& text) override { progress << text; }
    void setEnabled(Control control, bool on) override { enabled[control] = on; }
};

} // namespace wq::test
