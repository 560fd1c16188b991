#pragma once

#include "context/AppContext.h"

namespace wq {

// Writes `record` back in place of the stored record of the same name, renaming it when
// `newName` is not empty (the record then carries the new name). Marks the document changed
// when anything differs. A record that is missing, or a new name that is taken, ends the program.
void CommitWaypoint(AppContext& app, WaypointRecord& record, const QString& newName = {});

// Removes the record of that name and its tree node; the waypoint before it becomes current.
bool DeleteWaypoint(AppContext& app, const WaypointRecord& record);

// Creates a red, selected waypoint at the end and makes it current; asks for the name when
// `name` is empty. Gives false when cancelled or the name exists.
bool CreateWaypoint(AppContext& app, const QString& name = {});

// Makes sure a loaded document has a current waypoint (in the window, by making one up for an
// empty document), copies it into the editor's working copy and shows it.
void ShowCurrentWaypoint(AppContext& app);

// Whether a waypoint is current: the one the editor shows and edits.
bool hasCurrentWaypoint(const AppContext& app);

// Recounts the selection and refills the tree from the store.
void BuildTree(AppContext& app, bool sorted);

// A name that reads as a number gets "#" in front of it.
QString markNumericName(QString name, QChar decimalSymbol);

} // namespace wq
