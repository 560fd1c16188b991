#pragma once

#include "context/AppContext.h"

#include <QString>

namespace wq {

// How a mode word's run ends: every mode (and every file it reads) goes through here, so that
// the last word of a run without a window always says what became of each waypoint.

// The waypoints a run read: each is written, when the run writes, or left out for one of the
// reasons counted.
struct WaypointTally {
    int read = 0;
    int selected = 0;              // for output, so written when the run writes
    int duplicatesNotSelected = 0; // renamed and flagged by the duplicate rule
    int otherNotSelected = 0;

    int notSelected() const { return duplicatesNotSelected + otherNotSelected; }
    WaypointTally& operator+=(const WaypointTally& other);
    bool operator==(const WaypointTally&) const = default;
};

WaypointTally tallyOf(const WaypointStore& store);

// How many waypoints were read, written and left out and why; when duplicates were left out,
// also the setting that writes them all.
QString tallyText(const WaypointTally& tally, bool wrote);

// Ends the run with `status` after one last message: `lead` when there is one, then the tally
// (of a run that wrote when the status says so), unless nothing was read.
[[noreturn]] void endUnattendedRun(AppContext& app, int status, const WaypointTally& tally,
                                   const QString& lead = {});

// "Error opening file specified on command line." and the path, then the end with status 1.
[[noreturn]] void endForFileNotOpened(AppContext& app, const QString& path);

// A run that read no waypoint from path writes nothing: it ends as one reading a GPX file
// without waypoints does, with "No Waypoints recognised-check file contents", the opening error
// and status 1. Returns when some waypoint was read.
void endUnlessWaypointsWereRead(AppContext& app, const QString& path);

} // namespace wq
