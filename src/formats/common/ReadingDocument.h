#pragma once

#include "context/AppContext.h"

#include <QString>

namespace wq {

// What the readers share around a reading.

// The most waypoints a document can hold.
inline constexpr int kMaxWaypoints = 32767;

// A numbered reader error and its description, as a reading ends with it.
struct ReaderError {
    int code = 0;
    QString description;
};

// The message of a reading that reached kMaxWaypoints.
QString overflowMessage();

// Switches the commands that must wait while a file is read off, or on again.
void setReadingControlsEnabled(DocumentView& view, bool on);
// Empties the store; no waypoint is counted, current or selected.
void emptyStore(AppContext& app);
// No file is loaded any more.
void forgetFile(DocumentState& doc);
// After a failed reading: a merge keeps its document and the tree shows it; an open lets go of
// everything it read, refilling the (empty) tree at once when `rebuildEmptyTree`, otherwise
// switching Merge off.
void settleAfterFailure(AppContext& app, bool rebuildEmptyTree);

} // namespace wq
