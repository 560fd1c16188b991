#pragma once

#include "context/AppContext.h"
#include "text/TextBlocks.h"

#include <QString>
#include <memory>

namespace wq {

// What the readers share around a reading.

// What a refused file without waypoints is told with.
inline const QString kNoWaypointsRecognised = QStringLiteral("No Waypoints recognised-check file contents");

// A numbered reader error and its description, as a reading ends with it.
struct ReaderError {
    int code = 0;
    QString description;
    // The name a reading stopped at because it was taken already.
    QString duplicateName = {};
};

// The error a reading ends with when a name is taken and may not be renamed: number 4,
// "Duplicate Waypoint name".
ReaderError duplicateNameError(const QString& name);
// What the readers show for it: the description and the hint, and without the window, where
// the user cannot look at the file, the first duplicate and the setting that reads such files.
QString duplicateNameRefusal(const AppContext& app, const ReaderError& error);

// The message of a reading that reached kMaxWaypoints.
QString overflowMessage();

// The waypoints a reader has finished, held apart from the document until the whole file has
// proved readable. Their names are made unique against each other and, when merging, against
// the document they will join; their texts are packed together.
class StagedWaypoints {
public:
    explicit StagedWaypoints(const AppContext& app) : app_(app) {}

    int count() const { return staged_.count(); }
    // Takes the waypoint, renamed by the duplicate rule when its name is taken. Gives false and
    // leaves the waypoint with the caller when the name is taken and may not be renamed.
    bool add(std::unique_ptr<WaypointRecord>& waypoint, int& renameCounter);
    // Hands every waypoint over to the document's store, after those it holds.
    void moveTo(WaypointStore& store) { store.appendAll(std::move(staged_)); }

private:
    bool isTaken(const QString& name) const;

    const AppContext& app_;
    WaypointStore staged_;
    TextBlocks texts_;
};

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
