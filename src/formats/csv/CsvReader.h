#pragma once

#include "context/AppContext.h"

namespace wq {

// Reads the Garmin POI CSV file app.document.FileName (longitude, latitude, name with an optional
// "@speed", optional comment; no header row, or a first row naming the columns, in any order,
// among others) into the store: as a new document, or appended to the open one while merging.
// A first row that names columns without naming these is refused. Every failure is shown to
// the user and leaves a consistent document; gives true when the file was read without error.
bool OpenCSV(AppContext& app);

} // namespace wq
