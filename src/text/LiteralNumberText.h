#pragma once

#include <QString>
#include <QStringView>

namespace wq {

// The text of a whole number from 0 to 999, written without leading zeros, as a text over static
// memory, the way a literal is held: copying it, or a variant holding it, counts no references.
// Readers give it to every record that repeats a small number. Null for any other text.
QString literalNumberText(QStringView digits);

} // namespace wq
