#include "map/LabelPlacement.h"

#include <algorithm>

namespace wq {

std::vector<std::optional<std::size_t>> placeLabels(const std::vector<std::vector<QRectF>>& places)
{
    // At most a few hundred names are drawn at once, so comparing each with those placed is quick.
    std::vector<QRectF> taken;
    std::vector<std::optional<std::size_t>> chosen;
    chosen.reserve(places.size());
    for (const std::vector<QRectF>& choices : places) {
        const auto free = std::find_if(choices.begin(), choices.end(), [&taken](const QRectF& place) {
            return std::none_of(taken.begin(), taken.end(), [&place](const QRectF& other) { return other.intersects(place); });
        });
        if (free == choices.end()) {
            chosen.emplace_back();
            continue;
        }
        taken.push_back(*free);
        chosen.emplace_back(std::size_t(free - choices.begin()));
    }
    return chosen;
}

} // namespace wq
