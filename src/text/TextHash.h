#pragma once

#include <QStringView>
#include <cstddef>

namespace wq {

// Qt 6.4 hashes a text with 256-bit AES instructions where the processor has them, and returns
// without clearing the upper halves of the vector registers. Until something clears them, every
// SSE instruction that follows, Qt's own text routines among them, runs several times slower:
// one hash left reading a CSV file three times as slow. So the program clears them after its
// own hashing of texts.

// Qt's hash of `text`, with the vector registers left clear.
std::size_t hashText(QStringView text, std::size_t seed);

// For after a lookup in a QHash or QSet keyed by text, which hashes inside Qt.
void clearVectorUpperHalves();

} // namespace wq
