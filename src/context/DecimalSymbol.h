#pragma once

#include "context/UserInterface.h"

#include <QString>
#include <optional>

namespace wq {

// The decimal symbol of the user's locale; "." when the locale gives none.
QString LocaleDecimalSymbol();

// The message that ends the program when the symbol is not exactly one character.
std::optional<Message> decimalSymbolProblem(const QString& symbol);

} // namespace wq
