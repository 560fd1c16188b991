/*
 * Writes and reads the values of desktop entries, above all the Exec command line with its two
 * layers of escaping. quoteExecArgument applies the Exec quoting first and the string escapes over
 * it; splitExecLine removes them in the opposite order. expandExecArguments comes after the split,
 * because a file field code is recognised only as a whole argument. desktopEntryValue returns
 * values with their escapes in place, so an Exec value can go straight to splitExecLine, which
 * does the unescaping itself.
 */
#include "shell/DesktopEntry.h"

namespace wq {

namespace {

bool needsQuotingEscape(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
        || c == QLatin1Char('\\');
}

// The escapes of the desktop-entry string type, applied before the Exec quoting is read.
QString escapeDesktopString(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

// Undoes escapeDesktopString and also reads "\s" as a space. An unknown escape keeps both
// characters, and a backslash at the very end stays as it is, so no text is lost.
QString unescapeDesktopString(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 's':
            plain += QLatin1Char(' ');
            break;
        case 'n':
            plain += QLatin1Char('\n');
            break;
        case 't':
            plain += QLatin1Char('\t');
            break;
        case 'r':
            plain += QLatin1Char('\r');
            break;
        case '\\':
            plain += QLatin1Char('\\');
            break;
        default:
            plain += c;
            plain += next;
        }
    }
    return plain;
}

// Only a whole argument matches. In "--file=%f" the code is dropped by expandLiteralPercents
// instead, which leaves "--file=".
bool isFileFieldCode(const QString& argument)
{
    return argument == QLatin1String("%f") || argument == QLatin1String("%F")
        || argument == QLatin1String("%u") || argument == QLatin1String("%U");
}

QString expandLiteralPercents(const QString& argument)
{
    QString expanded;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c != QLatin1Char('%')) {
            expanded += c;
            continue;
        }
        if (i + 1 < argument.size() && argument.at(i + 1) == QLatin1Char('%'))
            expanded += c;
        // Skips the character after '%' in both cases, so "100%%" becomes "100%" and the second
        // '%' does not start a new code.
        ++i; // any other field code is dropped
    }
    return expanded;
}

} // namespace

// For a$b the quoting gives "a\$b" and the string escapes then make it "a\\$b". A single backslash
// in the argument ends up as four in the file.
QString quoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (needsQuotingEscape(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeDesktopString(quoted).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

std::optional<QStringList> splitExecLine(const QString& value)
{
    const QString line = unescapeDesktopString(value);
    QStringList arguments;
    QString current;
    // Set apart from current being empty, so that "" yields an empty argument while a run of
    // spaces yields none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < line.size() && needsQuotingEscape(line.at(i + 1)))
                current += line.at(++i);
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // A quote may also open inside an argument: a"b c"d is the single argument ab cd.
            quoted = inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    // No separator follows the last argument, so it is added here.
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QStringList expandExecArguments(const QStringList& arguments, const QString& filePath)
{
    QStringList expanded;
    for (const QString& argument : arguments) {
        if (isFileFieldCode(argument))
            expanded.append(filePath);
        else
            expanded.append(expandLiteralPercents(argument));
    }
    return expanded;
}

std::optional<QString> desktopEntryValue(const QString& text, const QString& group,
                                         const QString& key)
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, so a key of the same name in an action group is not
            // taken for the main one.
            inGroup = line == header;
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first match wins, and the line is cut at its first '=', so later ones stay in the
        // value. The whole key must agree: "Name[de]" is not "Name".
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace wq
