#pragma once

#include "context/AppContext.h"

namespace wq {

// Reads every point of interest of the Garmin POI file app.document.FileName into the store: as a
// new document, or appended to the open one while merging. A file that cannot be read as a .gpi
// file (not one, cut short, sizes that do not add up, encrypted) is reported with the reason and
// changes nothing. Gives true when the file was read without error.
bool OpenGPI(AppContext& app);

} // namespace wq
