#pragma once

#include "context/AppContext.h"

namespace wq {

// Reads every point placemark of the KML file app.document.FileName (its name, position,
// addresses and first description) into the store: as a new document, or appended to the open
// one while merging. A file that is not well-formed changes nothing; every failure is shown to
// the user and leaves a consistent document. Gives true when the file was read without error.
bool OpenKML(AppContext& app);

} // namespace wq
