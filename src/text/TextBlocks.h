#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <span>

namespace wq {

// Copies of texts packed into shared blocks of memory. Each copy is a QString of its own, null for
// a null text and empty for an empty one; a block goes with the last copy that uses it, or with
// the TextBlocks when that outlives them. A change to a copy moves it out first, as for any shared
// text. Readers that keep several texts of every row of a large file take them this way: one
// allocation for many rows instead of one per text.
class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks();

    // Copies of `texts`, side by side in one block: a row's texts are read together.
    template <std::size_t N>
    std::array<QString, N> copy(const std::array<QStringView, N>& texts)
    {
        std::array<QString, N> copies;
        copyInto(texts, copies);
        return copies;
    }

    void copyInto(std::span<const QStringView> texts, std::span<QString> copies);

    // Characters in a block that several calls fill; larger texts get a block of their own.
    static constexpr qsizetype kBlockUnits = 1000;

private:
    using Block = QTypedArrayData<char16_t>;
    void startBlock();
    void releaseBlock();

    Block* block_ = nullptr; // the block being filled
    char16_t* next_ = nullptr; // its first unused character
    qsizetype room_ = 0; // its unused characters
    int given_ = 0; // its copies handed out so far
};

} // namespace wq
