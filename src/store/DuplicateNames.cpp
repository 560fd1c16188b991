/*
 * Renames a record by appending the caller's counter until its name is free.
 */
#include "store/DuplicateNames.h"

namespace wq {

bool resolveDuplicateName(WaypointRecord& record, const DuplicatePolicy& policy, int& counter,
                          const std::function<bool(const QString&)>& isTaken)
{
    while (isTaken(record.Name)) {
        if (!policy.autoRename)
            return false;
        // With the counter at 1, "Camp" becomes "Camp1" and, if that is taken too, "Camp12".
        record.Name += QString::number(counter);
        ++counter;
        if (policy.flagDuplicates) {
            record.NodeColour = kColourGrey;
            record.Selected = false;
        }
    }
    return true;
}

} // namespace wq
