/*
 * Reads the system locale's decimal symbol and judges whether the program can work with it. The
 * symbol stays a string until it is checked, because a locale may supply several characters.
 */
#include "context/DecimalSymbol.h"

#include <QLocale>

namespace wq {

QString LocaleDecimalSymbol()
{
    QString symbol = QLocale::system().decimalPoint();
    // Anything from an embedded NUL onwards is cut off, and a symbol that starts with one falls
    // back to the point.
    const qsizetype nul = symbol.indexOf(QChar(0));
    if (nul >= 0)
        symbol.truncate(nul);
    return symbol.isEmpty() ? QStringLiteral(".") : symbol;
}

std::optional<Message> decimalSymbolProblem(const QString& symbol)
{
    // Size counts UTF-16 units; an empty symbol is refused too.
    if (symbol.size() == 1)
        return std::nullopt;
    return Message{kProductCaption, MessageIcon::Critical, MessageButtons::Ok,
                   QStringLiteral("Sorry - Decimal Symbol \"") + symbol
                       + QStringLiteral("\" is not supported \r\n")
                       + QStringLiteral("Only single characters, such as \".\" or \",\" are allowed.\r\n")
                       + QStringLiteral("Please check your \"Regional and Language Options\"")};
}

} // namespace wq
