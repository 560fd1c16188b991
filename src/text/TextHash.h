#pragma once

#include <QStringView>
#include <cstddef>

namespace wq {

// Qt 6.4 hashes a text with 256-bit AES instructions where the processor has them, and returns
// without clearing the upper halves of the vector registers. Until something clears them, every
// SSE instruction that follows, Qt's own text routines among them, runs several times slower:
// after a single hash, splitting a CSV file into fields took three times as long. So the program
// clears them after the hashing of texts it does for each waypoint it reads or stores.

// Qt's hash of `text`, with the vector registers left clear.
std::size_t hashText(QStringView text, std::size_t seed);

// For after a lookup in a QHash or QSet keyed by text, which hashes inside Qt.
void clearVectorUpperHalves();

} // namespace wq
