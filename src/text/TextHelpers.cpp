/*
 * Converts text between the forms that XML, links and native paths need, and tells web addresses
 * from file links. The functions share no state and return new strings, except SwapStrings, which
 * exchanges its arguments in place. Escaping and filtering for XML are separate steps:
 * CharCodestoHTML lets forbidden characters through, and stripXmlForbidden leaves markup
 * characters alone.
 */
#include "text/TextHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wq {

namespace {

bool isXmlForbiddenBmp(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// The length of the well-formed XML character at `at` (1 or 2 code units), or 0 when it must go.
qsizetype allowedLength(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate())
        return at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 0;
    if (c.isLowSurrogate() || isXmlForbiddenBmp(c.unicode()))
        return 0;
    return 1;
}

} // namespace

QString CharCodestoHTML(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Working from the source one character at a time keeps the "&" of an inserted "&lt;" from
        // being escaped again.
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString PathToLink(const QString& path, bool keepSpaces)
{
    QString link = path;
    link.replace(QDir::separator(), u'/');
    if (!keepSpaces)
        link.replace(u' ', QStringLiteral("%20"));
    return link;
}

QString LinkToPath(const QString& link)
{
    QString path = link;
    path.replace(u'/', QDir::separator());
    path.replace(QStringLiteral("%20"), QStringLiteral(" "));
    return path;
}

bool isWebAddress(QStringView link)
{
    if (link.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype colon = link.indexOf(u':');
    // A missing colon gives -1 and "C:/maps" gives 1, so both stop here. The test also guarantees
    // that front() has a character to read.
    if (colon < 2 || !link.front().isLetter() || link.front().unicode() >= 0x80)
        return false;
    const QStringView scheme = link.first(colon);
    for (const QChar c : scheme) {
        // The range test comes with isLetterOrNumber because that also accepts letters and digits
        // outside ASCII.
        const bool schemeChar = c.unicode() < 0x80
            && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        if (!schemeChar)
            return false;
    }
    return scheme.compare(u"file", Qt::CaseInsensitive) != 0;
}

void SwapStrings(QString& a, QString& b)
{
    a.swap(b);
}

QString TrimAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString FullStoredPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString stripXmlForbidden(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = allowedLength(text, i);
        if (length > 0)
            out.append(text.sliced(i, length));
        // A dropped unit has length 0 but must still be stepped over, or the loop would not end.
        // After an unpaired high surrogate, the next unit is then judged by itself.
        i += std::max<qsizetype>(length, 1);
    }
    return out;
}

} // namespace wq
