/*
 * Compares the document's counters, the waypoint store, the tree and the editor of a window with
 * one another and gives one text for each disagreement, so an empty list means that they agree.
 * The random sequence test calls it after each step, once pending events have run.
 */
#pragma once

#include "context/WaypointOperations.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"

#include <QStringList>
#include <QTreeWidget>
#include <algorithm>

namespace wq::test {

// What must hold of the window between two actions of the user; each text names a broken rule.
inline QStringList brokenInvariants(MainWindow& window)
{
    AppContext& app = window.app();
    const DocumentState& doc = app.document;
    QStringList broken;
    QStringList records;
    int selectedRecords = 0;
    app.store.forEach([&](const WaypointRecord& w) {
        records << w.Name;
        selectedRecords += w.Selected ? 1 : 0;
    });
    QStringList nodes;
    int tickedNodes = 0;
    const QTreeWidgetItem* root = window.tree().topLevelItem(0);
    // Without a root no nodes are collected, which agrees only with an empty store.
    for (int i = 0; root && i < root->childCount(); ++i) {
        nodes << root->child(i)->data(0, Qt::UserRole).toString();
        tickedNodes += root->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    }
    if (doc.WaypointCount != app.store.count())
        broken << QStringLiteral("WaypointCount %1, store %2").arg(doc.WaypointCount).arg(app.store.count());
    if (doc.SelectedCount != selectedRecords || doc.SelectedCount != tickedNodes)
        broken << QStringLiteral("SelectedCount %1, selected records %2, ticked nodes %3")
                      .arg(doc.SelectedCount).arg(selectedRecords).arg(tickedNodes);
    // Sorting reorders the nodes only.
    std::sort(records.begin(), records.end());
    std::sort(nodes.begin(), nodes.end());
    if (records != nodes)
        broken << QStringLiteral("nodes [%1], records [%2]").arg(nodes.join('|'), records.join('|'));
    // The root is ticked exactly when all nodes are: 3 of 3 ticked needs a ticked root, 2 of 3 an
    // unticked one. An empty document is left out, since 0 of 0 would demand a tick.
    if (root && !records.isEmpty()
        && (root->checkState(0) == Qt::Checked) != (tickedNodes == nodes.size()))
        broken << QStringLiteral("root ticked %1 with %2 of %3 nodes ticked")
                      .arg(root->checkState(0) == Qt::Checked).arg(tickedNodes).arg(nodes.size());
    if (window.editor().isEnabled() != hasCurrentWaypoint(app))
        broken << QStringLiteral("editor enabled %1, current waypoint %2 of %3")
                      .arg(window.editor().isEnabled()).arg(doc.CurrentIndex).arg(app.store.count());
    return broken;
}

} // namespace wq::test
