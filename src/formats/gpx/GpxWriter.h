#pragma once

#include "context/AppContext.h"

namespace wq {

// Writes the waypoints of the store that are selected for output to the document's file, as
// GPX 1.1 with Garmin extensions laid out for the target device, through a ".NEW" file that
// replaces the old one. Asks first when some waypoints are left out. Gives true only when the
// new file was written and put in place; never changes the store or the document state.
bool WriteGPX(AppContext& app);

enum class GpxWriteOutcome { Written, Declined, Failed };
// The same, telling a user's No to the partial-selection question apart from a failure.
GpxWriteOutcome writeGpxWithOutcome(AppContext& app);

} // namespace wq
