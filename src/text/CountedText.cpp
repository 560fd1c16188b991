/*
 * Keeps one string and rewrites only the digits behind its prefix. Each call first makes sure the
 * buffer is unshared, then steps the old digits or writes new ones, and remembers the count for
 * the next call.
 */
#include "text/CountedText.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace wq {

namespace {
constexpr qsizetype kMaxCountDigits = 11; // "-2147483648"
}

CountedText::CountedText(QStringView prefix) : prefixLength_(prefix.size())
{
    text_.reserve(prefixLength_ + kMaxCountDigits);
    text_.append(prefix);
}

const QString& CountedText::withCount(int count)
{
    // The fresh text has room for the longest count, so later calls can grow it in place.
    if (!text_.isDetached()) {
        QString fresh;
        fresh.reserve(prefixLength_ + kMaxCountDigits);
        fresh.append(text_);
        text_ = std::move(fresh);
    }
    if (countsOn(count))
        stepLastCount();
    else
        writeCount(count);
    count_ = count;
    return text_;
}

bool CountedText::countsOn(int count) const
{
    // The maximum is ruled out before count_ + 1 could overflow; the initial -1 makes the first
    // call write its count in full.
    return count_ >= 0 && count_ < std::numeric_limits<int>::max() && count == count_ + 1;
}

void CountedText::stepLastCount()
{
    char16_t* digits = reinterpret_cast<char16_t*>(text_.data());
    qsizetype i = text_.size() - 1;
    // Trailing nines become zeros and carry left: 129 turns into 120, then 130.
    for (; i >= prefixLength_ && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i >= prefixLength_)
        ++digits[i];
    else
        text_.insert(prefixLength_, u'1'); // 99 → 100
}

void CountedText::writeCount(int count)
{
    char digits[kMaxCountDigits];
    const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    const qsizetype length = prefixLength_ + (end - digits);
    // The count's digits mostly stay as many as before, and the text's length with them.
    if (text_.size() != length)
        text_.resize(length);
    std::transform(std::cbegin(digits), end, text_.data() + prefixLength_,
                   [](char c) { return QLatin1Char(c); });
}

} // namespace wq
