#pragma once

#include "context/AppContext.h"

#include <QString>

namespace wq {

// How a mode word's run ends: every mode (and every file it reads) goes through here, so that
// the last word of a run without a window always says what became of each waypoint.

// What a run did with the waypoints it read. Each waypoint read is written or left out, for one
// of three reasons.
struct WaypointTally {
    int read = 0;
    int written = 0;
    int duplicatesNotSelected = 0; // renamed and flagged by the duplicate rule
    int otherNotSelected = 0;
    int selectedNotWritten = 0;    // the run wrote nothing

    WaypointTally& operator+=(const WaypointTally& other);
    bool operator==(const WaypointTally&) const = default;
};

// The waypoints of the store as the modes write them: the selected ones, when the run wrote.
WaypointTally tallyOf(const WaypointStore& store, bool wrote);

// How many waypoints were read, written and left out and why; when duplicates were left out,
// also the setting that writes them all.
QString tallyText(const WaypointTally& tally);

// Ends the run with `status` after one last message: `lead` when there is one, then the tally.
[[noreturn]] void endUnattendedRun(AppContext& app, int status, const WaypointTally& tally,
                                   const QString& lead = {});

// "Error opening file specified on command line." and the path, then the end with status 1.
[[noreturn]] void endForFileNotOpened(AppContext& app, const QString& path);

// A run that read no waypoint from path writes nothing: it ends as one reading a GPX file
// without waypoints does, with "No Waypoints recognised-check file contents", the opening error
// and status 1. Returns when some waypoint was read.
void endUnlessWaypointsWereRead(AppContext& app, const QString& path);

} // namespace wq
