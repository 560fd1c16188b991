#pragma once

#include "context/AppContext.h"

#include <QString>

namespace wq {

// What the export commands check before they write.

// While the tree is being built an export only beeps, and without a document it does nothing.
// Gives true when the command may go on.
bool exportMayStart(AppContext& app);

// Whether path names the open document's own file, however it is spelled.
bool isOpenDocument(const AppContext& app, const QString& path);

// Whether the file at path may be replaced by an export, asking when it exists: a read-only file,
// a system file or a directory is refused with its message, a hidden one is warned about.
// A name that cannot even be looked up is left to the writer, which reports why it cannot be
// written.
bool mayExportTo(AppContext& app, const QString& path);

} // namespace wq
