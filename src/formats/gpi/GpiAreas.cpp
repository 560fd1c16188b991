/*
 * Cuts the points recursively into groups of bounded size, passing indices around so that no point
 * is copied. A group within the limit becomes an area, one lying at a single position is cut by
 * count, and the rest is divided around its mean, with each non-empty quarter taking the same
 * path.
 */
#include "formats/gpi/GpiAreas.h"

#include <algorithm>
#include <array>

namespace wq {

namespace {

struct Sums {
    qint64 latitude = 0;
    qint64 longitude = 0;
};

bool allAtOnePlace(const std::vector<GpiPoi>& pois, const std::vector<int>& members)
{
    const GpiPoi& first = pois[members.front()];
    return std::all_of(members.begin(), members.end(), [&](int i) {
        return pois[i].latitude == first.latitude && pois[i].longitude == first.longitude;
    });
}

void cutIntoRuns(const std::vector<int>& members, int maxPerArea, std::vector<std::vector<int>>& areas)
{
    // 300 members with a limit of 128 give runs of 128, 128 and 44. The limit must be at least 1,
    // or the loop would not advance.
    for (std::size_t start = 0; start < members.size(); start += std::size_t(maxPerArea)) {
        const auto from = members.begin() + qsizetype(start);
        areas.emplace_back(from, from + qsizetype(std::min(members.size() - start, std::size_t(maxPerArea))));
    }
}

void split(const std::vector<GpiPoi>& pois, std::vector<int> members, int maxPerArea,
           std::vector<std::vector<int>>& areas)
{
    if (members.size() <= std::size_t(maxPerArea)) {
        areas.push_back(std::move(members));
        return;
    }
    // Must come before the cut around the mean: with equal positions nothing lies below the mean,
    // so one quarter would receive everything and the recursion would not end.
    if (allAtOnePlace(pois, members)) {
        cutIntoRuns(members, maxPerArea, areas);
        return;
    }
    Sums sums;
    for (int i : members) {
        sums.latitude += pois[i].latitude;
        sums.longitude += pois[i].longitude;
    }
    // Compared with the exact mean: value < sum / n. Unless all values are equal, the smallest
    // lies below the mean and the largest does not, so every cut makes progress.
    const qint64 n = qint64(members.size());
    std::array<std::vector<int>, 4> quarters;
    for (int i : members) {
        // Latitudes 1, 2 and 4 sum to 7 with n = 3: 3 and 6 are below 7, 12 is not.
        const bool south = qint64(pois[i].latitude) * n < sums.latitude;
        const bool west = qint64(pois[i].longitude) * n < sums.longitude;
        quarters[(south ? 0 : 1) + (west ? 0 : 2)].push_back(i);
    }
    for (std::vector<int>& quarter : quarters) {
        if (!quarter.empty())
            split(pois, std::move(quarter), maxPerArea, areas);
    }
}

} // namespace

std::vector<std::vector<int>> splitIntoAreas(const std::vector<GpiPoi>& pois, int maxPerArea)
{
    std::vector<std::vector<int>> areas;
    if (pois.empty())
        return areas;
    std::vector<int> all(pois.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    split(pois, std::move(all), maxPerArea, areas);
    return areas;
}

} // namespace wq
