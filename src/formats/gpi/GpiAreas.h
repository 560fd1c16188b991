#pragma once

#include "formats/gpi/GpiPoi.h"

#include <vector>

namespace wq {

// The spatial index of a .gpi file: the points cut into areas that units can pass over when
// they are far away. The points are cut into four around their mean position, again and again,
// until no area holds more than maxPerArea; points that all share one position are cut into
// runs of maxPerArea instead. Each area lists its points by index, in the order given.
std::vector<std::vector<int>> splitIntoAreas(const std::vector<GpiPoi>& pois, int maxPerArea = 128);

} // namespace wq
