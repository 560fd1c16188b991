#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <span>

namespace wq {

// Copies of several texts that share one allocation. Each copy is a QString of its own, null for a
// null text and empty for an empty one; the block goes with the last copy that uses it. A change to
// one copy moves that copy out first, as for any shared text. Readers that keep several texts of
// every row of a large file take them this way: one allocation per row instead of one per text.
void copyIntoOneBlock(std::span<const QStringView> texts, std::span<QString> copies);

template <std::size_t N>
std::array<QString, N> textsInOneBlock(const std::array<QStringView, N>& texts)
{
    std::array<QString, N> copies;
    copyIntoOneBlock(texts, copies);
    return copies;
}

} // namespace wq
