#include "text/ReadingOrder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>
#include <vector>

namespace wq {

namespace {

QCollator readingCollator(const QLocale& locale)
{
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

QList<qsizetype> readingOrder(const QStringList& names, const QLocale& locale)
{
    const QCollator collator = readingCollator(locale);
    // A key per name once, instead of the collation's whole work at every comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    QList<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Names the collation holds equal keep their order.
    std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}

} // namespace wq
