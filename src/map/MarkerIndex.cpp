/*
 * Works out where each marker falls in one view, then which to draw and which lies under a point.
 * The constructor does the work once: it places the copies of each marker within reach of the
 * view, groups them into a grid, and thins them for drawing. markerAt searches the unthinned grid,
 * so a marker left out of the drawing can still be found. An index keeps the pixel places of its
 * view, so a changed view or marker list needs a new one. nearestMarkerByScan needs no index but
 * uses the same placing and the same tie rule.
 */
#include "map/MarkerIndex.h"

#include <algorithm>
#include <cmath>

namespace wq {

namespace {

// The grid's squares hold every marker within the search radius of any point in them, so a
// search looks at no more than four of them.
constexpr double kGridCell = 2 * MarkerIndex::kHitRadius;

// Calls `visit` with each copy of the marker's place whose x lies from `low` to `high`.
template <typename Visit>
void forEachCopy(const MapViewport& view, WorldPoint point, double low, double high, Visit&& visit)
{
    const QPointF nearest = view.toView(point);
    const double side = view.worldPixels();
    // World copies lie `side` pixels apart, and k starts at the first one not left of `low`. With
    // side 256, nearest x 100, low -8 and high 608, k starts at 0 and gives 100 and 356; the next,
    // 612, is too far.
    for (double k = std::ceil((low - nearest.x()) / side); nearest.x() + k * side <= high; ++k)
        visit(QPointF(nearest.x() + k * side, nearest.y()));
}

// Whether `candidate` at squared distance `d` beats the best so far: nearer, or as near and
// drawn later.
bool better(double d, int candidate, double bestDistance, int best)
{
    // Searches start with best -1 and the squared radius as distance, so a marker exactly on the
    // radius still counts as a hit.
    return d < bestDistance || (d == bestDistance && candidate > best);
}

double squaredDistance(QPointF a, QPointF b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

MarkerIndex::MarkerIndex(const std::vector<MapMarker>& markers, const MapViewport& view, double margin)
{
    // At least the hit radius even for a small margin, so that a point at the view's edge finds a
    // marker just outside it.
    const double reach = std::max(margin, kHitRadius);
    const QSizeF size = view.size();
    left_ = -reach;
    top_ = -reach;
    columns_ = std::max(1, int(std::ceil((size.width() + 2 * reach) / kGridCell)));
    rows_ = std::max(1, int(std::ceil((size.height() + 2 * reach) / kGridCell)));

    std::vector<Placed> placed;
    placed.reserve(markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        const WorldPoint point = markers[i].point;
        forEachCopy(view, point, -reach, size.width() + reach, [&](QPointF at) {
            if (at.y() >= -reach && at.y() <= size.height() + reach)
                placed.push_back(Placed{int(i), at});
        });
    }

    // The grid, by counting: each square's entries stay in drawing order.
    cells_.assign(size_t(columns_) * rows_, Cell{});
    // Counting sort in three passes: count the entries of each square, turn the counts into
    // starting offsets, then fill. Counts of 2, 0 and 3 give the offsets 0, 2 and 2.
    std::vector<int> cellOfEntry(placed.size());
    for (size_t j = 0; j < placed.size(); ++j) {
        cellOfEntry[j] = cellOf(placed[j].at);
        ++cells_[size_t(cellOfEntry[j])].count;
    }
    int first = 0;
    for (Cell& cell : cells_) {
        cell.first = first;
        first += cell.count;
        // Reset to serve as the fill position in the next pass, which brings it back to the full
        // count.
        cell.count = 0;
    }
    entries_.resize(placed.size());
    for (size_t j = 0; j < placed.size(); ++j) {
        Cell& cell = cells_[size_t(cellOfEntry[j])];
        entries_[size_t(cell.first + cell.count++)] = placed[j];
    }

    // One marker per small square of the drawn area: the last one placed there.
    const int declutterColumns = int(std::ceil((size.width() + 2 * margin) / kDeclutterCell)) + 1;
    // The extra row takes a marker exactly on the far edge: with height 800 and margin 0, y = 800
    // falls in row 100, which needs 101 rows.
    const int declutterRows = int(std::ceil((size.height() + 2 * margin) / kDeclutterCell)) + 1;
    std::vector<int> lastInSquare(size_t(declutterColumns) * declutterRows, -1);
    for (size_t j = 0; j < placed.size(); ++j) {
        const QPointF at = placed[j].at;
        // Placements between `margin` and `reach` are there only to be found, not drawn. Skipping
        // them also keeps the row and column below within the array.
        if (at.x() < -margin || at.y() < -margin || at.x() > size.width() + margin || at.y() > size.height() + margin)
            continue;
        const int column = int((at.x() + margin) / kDeclutterCell);
        const int row = int((at.y() + margin) / kDeclutterCell);
        // Later entries overwrite earlier ones, and `placed` runs in marker order, so the marker
        // drawn last remains.
        lastInSquare[size_t(row) * declutterColumns + column] = int(j);
    }
    std::vector<int> shown;
    for (const int j : lastInSquare) {
        if (j >= 0)
            shown.push_back(j);
    }
    // The squares were read row by row; sorting the indices brings back the drawing order.
    std::sort(shown.begin(), shown.end());
    drawn_.reserve(shown.size());
    for (const int j : shown)
        drawn_.push_back(placed[size_t(j)]);
}

int MarkerIndex::cellOf(QPointF at) const
{
    // A marker exactly on the far edge can land one past the last column: with width 800 and reach
    // 8, 816 / 16 is 51 while the columns end at 50.
    const int column = std::clamp(int((at.x() - left_) / kGridCell), 0, columns_ - 1);
    const int row = std::clamp(int((at.y() - top_) / kGridCell), 0, rows_ - 1);
    return row * columns_ + column;
}

std::optional<int> MarkerIndex::markerAt(QPointF viewPoint) const
{
    // An index made by the default constructor has no grid.
    if (cells_.empty())
        return std::nullopt;
    // The search box is as wide as one grid square, so it touches at most two columns and two
    // rows. With left_ -8 and x 100 it covers columns 6 and 7. A point far outside the grid gives
    // an empty range, and the loops do nothing.
    const int firstColumn = std::max(0, int(std::floor((viewPoint.x() - kHitRadius - left_) / kGridCell)));
    const int lastColumn = std::min(columns_ - 1, int(std::floor((viewPoint.x() + kHitRadius - left_) / kGridCell)));
    const int firstRow = std::max(0, int(std::floor((viewPoint.y() - kHitRadius - top_) / kGridCell)));
    const int lastRow = std::min(rows_ - 1, int(std::floor((viewPoint.y() + kHitRadius - top_) / kGridCell)));
    int best = -1;
    double bestDistance = kHitRadius * kHitRadius;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Cell& cell = cells_[size_t(row) * columns_ + column];
            for (int e = cell.first; e < cell.first + cell.count; ++e) {
                const Placed& entry = entries_[size_t(e)];
                const double d = squaredDistance(entry.at, viewPoint);
                if (d <= kHitRadius * kHitRadius && better(d, entry.marker, bestDistance, best)) {
                    best = entry.marker;
                    bestDistance = d;
                }
            }
        }
    }
    return best >= 0 ? std::optional(best) : std::nullopt;
}

std::optional<int> nearestMarkerByScan(const std::vector<MapMarker>& markers, const MapViewport& view,
                                       QPointF viewPoint)
{
    int best = -1;
    double bestDistance = MarkerIndex::kHitRadius * MarkerIndex::kHitRadius;
    for (size_t i = 0; i < markers.size(); ++i) {
        forEachCopy(view, markers[i].point, viewPoint.x() - MarkerIndex::kHitRadius,
                    viewPoint.x() + MarkerIndex::kHitRadius, [&](QPointF at) {
                        const double d = squaredDistance(at, viewPoint);
                        if (d <= bestDistance && better(d, int(i), bestDistance, best)) {
                            best = int(i);
                            bestDistance = d;
                        }
                    });
    }
    return best >= 0 ? std::optional(best) : std::nullopt;
}

} // namespace wq
