#include "text/ReadingOrder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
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

struct KeyedPosition {
    QCollatorSortKey key;
    qsizetype position;
};

} // namespace

QList<qsizetype> readingOrder(const QStringList& names, const QLocale& locale)
{
    const QCollator collator = readingCollator(locale);
    // A key per name once, instead of the collation's whole work at every comparison.
    std::vector<KeyedPosition> keyed;
    keyed.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back(KeyedPosition{collator.sortKey(names[i]), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const KeyedPosition& a, const KeyedPosition& b) { return a.key.compare(b.key) < 0; });
    QList<qsizetype> order;
    order.reserve(names.size());
    for (const KeyedPosition& k : keyed)
        order << k.position;
    return order;
}

} // namespace wq
