#include "text/TextsInOneBlock.h"

#include <algorithm>
#include <cassert>

namespace wq {

// A Qt 6 string holds its block's header and a pointer to its first character apart, and the
// characters may start anywhere in the block; so each copy points to its own part of one block
// and holds one of the block's references. A string that has the block to itself may grow over
// the parts of copies already gone, which nothing else can reach any more. Every part ends with a
// NUL, as the characters of any string do.
void copyIntoOneBlock(std::span<const QStringView> texts, std::span<QString> copies)
{
    assert(texts.size() == copies.size());
    qsizetype units = 0;
    int parts = 0;
    for (const QStringView text : texts) {
        if (!text.isEmpty()) {
            units += text.size() + 1;
            ++parts;
        }
    }
    if (parts == 0) {
        std::transform(texts.begin(), texts.end(), copies.begin(),
                       [](QStringView text) { return text.toString(); });
        return;
    }
    auto [header, characters] = QTypedArrayData<char16_t>::allocate(units);
    if (!header)
        qBadAlloc();
    // Not yet seen by any other thread: a plain store sets the count.
    header->ref_.storeRelaxed(parts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QStringView text = texts[i];
        if (text.isEmpty()) {
            copies[i] = text.toString();
            continue;
        }
        std::copy_n(text.utf16(), text.size(), characters);
        characters[text.size()] = u'\0';
        copies[i] = QString(QString::DataPointer(header, characters, text.size()));
        characters += text.size() + 1;
    }
}

} // namespace wq
