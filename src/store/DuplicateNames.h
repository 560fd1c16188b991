#pragma once

#include "store/WaypointRecord.h"

#include <functional>

namespace wq {

// Each reader kind numbers its renamed duplicates on its own, for the whole run.
struct RenameCounters {
    int gpx = 0; // first suffix 1
    int kml = 0; // first suffix 1
    int csv = 0; // first suffix 2
    int gpi = 0; // first suffix 1
};

struct DuplicatePolicy {
    bool autoRename = false;
    bool flagDuplicates = true;
};

// What a reader does when the record's name is taken: append the counter (again and again
// while the name stays taken), greying and deselecting the record when duplicates are flagged.
// Gives false, leaving the record alone, when renaming is off and the name is taken.
bool resolveDuplicateName(WaypointRecord& record, const DuplicatePolicy& policy, int& counter,
                          const std::function<bool(const QString&)>& isTaken);

} // namespace wq
