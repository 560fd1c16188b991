#pragma once

#include "context/AppContext.h"

namespace wq {

// The start-up steps that need no window, in their order: settings, the run-only phone prefix,
// the placeholder picture's path, the decimal symbol (the program ends when it is not one
// character), a clean document and the placeholder picture itself.
void prepareRun(AppContext& app, const SettingsStorage& storage, const QString& decimalSymbol);

} // namespace wq
