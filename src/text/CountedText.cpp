#include "text/CountedText.h"

#include <algorithm>
#include <charconv>
#include <iterator>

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
    char digits[kMaxCountDigits];
    const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    const qsizetype length = prefixLength_ + (end - digits);
    if (!text_.isDetached()) {
        QString fresh;
        fresh.reserve(prefixLength_ + kMaxCountDigits);
        fresh.append(QStringView(text_).left(prefixLength_));
        text_ = std::move(fresh);
    }
    // The count's digits mostly stay as many as before, and the text's length with them.
    if (text_.size() != length)
        text_.resize(length);
    std::transform(std::cbegin(digits), end, text_.data() + prefixLength_,
                   [](char c) { return QLatin1Char(c); });
    return text_;
}

} // namespace wq
