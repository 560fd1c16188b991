#pragma once

#include <QRectF>

#include <optional>
#include <vector>

namespace wq {

// Where the names beside markers go, given for each name the places it could take in the order
// they are preferred, the names most wanted first: each name takes the first of its places that
// overlaps no name placed before it, so that names close together stay readable instead of
// printed over each other. Gives for each name the index of its place, or none where every place
// is taken.
std::vector<std::optional<std::size_t>> placeLabels(const std::vector<std::vector<QRectF>>& places);

} // namespace wq
