#pragma once

#include "context/AppContext.h"

namespace wq {

// The tree's rules over the store: its check boxes choose the waypoints for output, a click
// chooses the current waypoint. Nodes are named by their waypoint's name (their tag).

// The user toggled the root's check box: every waypoint follows it.
void RootCheckToggled(AppContext& app, bool checked);
// The user toggled the check box of the waypoint node tagged `tag`.
void NodeCheckToggled(AppContext& app, const QString& tag, bool checked);
// Recounts the selection from the store and sets every node's check box from its record.
void ResyncSelection(AppContext& app);

// The user clicked the root: the current waypoint stays.
void RootClicked(AppContext& app);
// The user clicked the waypoint node tagged `tag`: it becomes current. A tag that names no
// record is an internal fault that ends the program.
void NodeClicked(AppContext& app, const QString& tag);

// The Sort button: asks first above this many waypoints, because a sorted build can be slow.
inline constexpr int kSortQuestionAbove = 1000;
void SortTree(AppContext& app);

} // namespace wq
