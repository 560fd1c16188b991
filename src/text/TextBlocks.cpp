#include "text/TextBlocks.h"

namespace wq {

// A Qt 6 string holds its block's header and a pointer to its first character apart, and the
// characters may start anywhere in the block; so each copy points to its own part of a block and
// holds one of the block's references. A string that has the block to itself may grow over the
// parts of copies already gone, which nothing else can reach any more. Every part ends with a NUL,
// as the characters of any string do.
//
// The block being filled holds a claim of kClaim references, counting the copies it will hand
// out (each takes two characters at least, so a block never runs out of them), so that handing
// one out changes no shared count: an earlier copy may already be in another thread's hands.
// Releasing the block gives back the part of the claim that no copy took, in one step.

namespace {

constexpr int kClaim = 1 << 30;

// The characters, NUL endings included, and the copies that the non-empty texts take.
struct Need {
    qsizetype units = 0;
    int parts = 0;
};

Need needOf(std::span<const QStringView> texts)
{
    Need need;
    for (const QStringView text : texts) {
        if (!text.isEmpty()) {
            need.units += text.size() + 1;
            ++need.parts;
        }
    }
    return need;
}

QTypedArrayData<char16_t>* allocateBlock(qsizetype units, char16_t*& characters)
{
    auto [header, start] = QTypedArrayData<char16_t>::allocate(units);
    if (!header)
        qBadAlloc();
    characters = start;
    return header;
}

} // namespace

TextBlocks::~TextBlocks()
{
    releaseBlock();
}

TextBlocks::Space TextBlocks::spaceFor(std::span<const QStringView> texts)
{
    const Need need = needOf(texts);
    if (need.units == 0)
        return Space{nullptr, nullptr, nullptr};
    if (need.units > kBlockUnits) {
        // A block of its own, which nothing else will share: its count is set before any of its
        // copies exists.
        char16_t* characters = nullptr;
        Block* own = allocateBlock(need.units, characters);
        own->ref_.storeRelaxed(need.parts);
        return Space{own, characters, characters + need.units};
    }
    if (need.units > end_ - next_)
        startBlock();
    const Space space{block_, next_, next_ + need.units};
    next_ += need.units;
    given_ += need.parts;
    return space;
}

void TextBlocks::startBlock()
{
    releaseBlock();
    block_ = allocateBlock(kBlockUnits, next_);
    block_->ref_.storeRelaxed(kClaim);
    end_ = next_ + kBlockUnits;
}

void TextBlocks::releaseBlock()
{
    if (!block_)
        return;
    const int unclaimed = kClaim - given_;
    if (block_->ref_.fetchAndSubOrdered(unclaimed) == unclaimed)
        Block::deallocate(block_);
    block_ = nullptr;
    next_ = nullptr;
    end_ = nullptr;
    given_ = 0;
}

} // namespace wq
