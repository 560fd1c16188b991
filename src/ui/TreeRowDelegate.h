#pragma once

#include <QStyledItemDelegate>

namespace wq {

// Rows of the waypoint tree tall enough for the accents of capital letters ("Émile", "Ölberg"),
// which reach above the font's ascent in common fonts and were otherwise cut off by the row.
class TreeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace wq
