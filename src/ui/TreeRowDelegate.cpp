#include "ui/TreeRowDelegate.h"

#include <QFontMetrics>
#include <algorithm>

namespace wq {

namespace {

// Capitals with the tallest marks above and below, in the scripts the units show.
const QString kTallestLetters = QStringLiteral("\u00c5\u00c9\u00d6\u0130\u0106\u0150\u1ebc\u00c7\u0122\u0136");

} // namespace

// The text is centred in its row, one line of the font's height: the row gets what the marks
// reach beyond that line, above and below alike.
QSize TreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QFontMetrics metrics(item.font);
    const QRect ink = metrics.tightBoundingRect(kTallestLetters);
    const int beyond = std::max({0, -ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent()});
    size.setHeight(std::max(size.height(), metrics.height() + 2 * beyond + 2));
    return size;
}

} // namespace wq
