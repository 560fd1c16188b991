#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <utility>

namespace wq {

// Copies of texts packed into shared blocks of memory. Each copy is a QString of its own, null for
// a null text and empty for an empty one; a block goes with the last copy that uses it, or with
// the TextBlocks when that outlives them. A change to a copy moves it out first, as for any shared
// text. Readers that keep several texts of every row of a large file take them this way: one
// allocation for many rows instead of one per text. The price is that a copy kept after the others
// are gone holds its whole block: two kilobytes, or the texts of its own call where they needed
// a larger block.
class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks();

    // Copies of `texts`, side by side in one block: a row's texts are read together. They are
    // built where the caller keeps them, each straight from its text.
    template <std::size_t N>
    std::array<QString, N> copy(const std::array<QStringView, N>& texts)
    {
        Space space = spaceFor(texts);
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<QString, N>{space.take(texts[I])...};
        }(std::make_index_sequence<N>());
    }

    // Characters in a block that several calls fill; the texts of a call that need more get a
    // block of their own.
    static constexpr qsizetype kBlockUnits = 1000;

private:
    using Block = QTypedArrayData<char16_t>;

    // Room set aside in a block for some texts, which are then copied there one by one.
    struct Space {
        Block* block;
        char16_t* next;
        char16_t* end;

        QString take(QStringView text)
        {
            if (text.isEmpty())
                return text.toString();
            assert(text.size() < end - next);
            std::copy_n(text.utf16(), text.size(), next);
            next[text.size()] = u'\0';
            QString copy(QString::DataPointer(block, next, text.size()));
            next += text.size() + 1;
            return copy;
        }
    };

    // Room for copies of `texts`, their references counted.
    Space spaceFor(std::span<const QStringView> texts);
    void startBlock();
    void releaseBlock();

    Block* block_ = nullptr; // the block being filled
    char16_t* next_ = nullptr; // its first unused character
    char16_t* end_ = nullptr; // just past its last character
    int given_ = 0; // its copies handed out so far
};

} // namespace wq
