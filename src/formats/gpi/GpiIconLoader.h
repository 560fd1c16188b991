#pragma once

#include "formats/gpi/GpiBitmap.h"

#include <QString>
#include <functional>
#include <optional>

namespace wq {

// A picture made into a .gpi icon; empty when it cannot be read. Pictures need the widgets'
// image library, so the window and the program's start hand this in.
using GpiIconLoader = std::function<std::optional<GpiBitmap>(const QString& path)>;

} // namespace wq
