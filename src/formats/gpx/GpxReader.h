#pragma once

#include "context/AppContext.h"

namespace wq {

// Reads the GPX file named by `app.document.FileName` into the store, replacing the document's
// waypoints, or adding to them while `app.document.Merging` is set. Gives true when at least one
// waypoint was read without error.
//
// The file is read in one pass and nothing changes until it has proved well-formed: a file that
// is not (or cannot be opened) only shows the load-failure report. Every other outcome, the
// numbered reader errors included, is reported with its message and leaves the document
// consistent. A failure outside the reader's own errors (out of memory, say) is reported as
// "Unhandled/unexpected error in OpenGPX:" with the program's error number (7 out of memory,
// 51 internal error) and closes the document, or keeps the partial merge when merging.
bool OpenGPX(AppContext& app);

} // namespace wq
