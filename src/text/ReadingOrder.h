#pragma once

#include <QList>
#include <QLocale>
#include <QStringList>

namespace wq {

// The positions of `names` in the order people look them up: in the collation of `locale`,
// letter case and accents no more than a tie-break ("alpha" before "Bravo", "Émile" among the
// E's) and digits compared as numbers ("Cam 9" before "Cam 10"). Names the collation holds equal
// keep their order. The C locale has no collation of its own; the common Unicode order serves.
QList<qsizetype> readingOrder(const QStringList& names, const QLocale& locale = QLocale::system());

} // namespace wq
