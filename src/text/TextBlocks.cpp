#include "text/TextBlocks.h"

#include <algorithm>
#include <cassert>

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

// The characters and NUL endings of the non-empty texts.
qsizetype unitsFor(std::span<const QStringView> texts)
{
    qsizetype units = 0;
    for (const QStringView text : texts) {
        if (!text.isEmpty())
            units += text.size() + 1;
    }
    return units;
}

QTypedArrayData<char16_t>* allocateBlock(qsizetype units, char16_t*& characters)
{
    auto [header, start] = QTypedArrayData<char16_t>::allocate(units);
    if (!header)
        qBadAlloc();
    characters = start;
    return header;
}

// Copies each text at `characters` onwards; returns how many parts of `block` it handed out.
int copyParts(QTypedArrayData<char16_t>* block, char16_t* characters,
              std::span<const QStringView> texts, std::span<QString> copies)
{
    int parts = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QStringView text = texts[i];
        if (text.isEmpty()) {
            copies[i] = text.toString();
            continue;
        }
        std::copy_n(text.utf16(), text.size(), characters);
        characters[text.size()] = u'\0';
        copies[i] = QString(QString::DataPointer(block, characters, text.size()));
        characters += text.size() + 1;
        ++parts;
    }
    return parts;
}

} // namespace

TextBlocks::~TextBlocks()
{
    releaseBlock();
}

void TextBlocks::copyInto(std::span<const QStringView> texts, std::span<QString> copies)
{
    assert(texts.size() == copies.size());
    const qsizetype units = unitsFor(texts);
    if (units > kBlockUnits) {
        // A block of its own, which nothing else will share: its count is set before any of its
        // copies leaves here.
        char16_t* characters = nullptr;
        Block* own = allocateBlock(units, characters);
        own->ref_.storeRelaxed(copyParts(own, characters, texts, copies));
        return;
    }
    if (units > room_)
        startBlock();
    given_ += copyParts(block_, next_, texts, copies);
    next_ += units;
    room_ -= units;
}

void TextBlocks::startBlock()
{
    releaseBlock();
    block_ = allocateBlock(kBlockUnits, next_);
    block_->ref_.storeRelaxed(kClaim);
    room_ = kBlockUnits;
    given_ = 0;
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
    room_ = 0;
    given_ = 0;
}

} // namespace wq
