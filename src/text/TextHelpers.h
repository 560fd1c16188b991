#pragma once

#include <QString>
#include <QStringView>

namespace wq {

// A text as XML character data: "&", "<" and ">" escaped, everything else unchanged.
QString CharCodestoHTML(QStringView text);

// The link form of a native path: the native separator becomes "/" and, unless keepSpaces,
// every blank becomes "%20". Nothing else is encoded.
QString PathToLink(const QString& path, bool keepSpaces);

// The native path of a link: "/" becomes the native separator and "%20" a blank. No other
// percent sequence is decoded.
QString LinkToPath(const QString& link);

// Whether a link is a web address, which readers, editor and writers keep exactly as written:
// it begins with "www." or with a URI scheme other than "file" and its ":" ("http://…",
// "mailto:…"), in any letter case. A scheme has two characters at least, so a drive letter is
// none. Every other link names a file and goes through the path conversions.
bool isWebAddress(QStringView link);

void SwapStrings(QString& a, QString& b);

// Whether trimming would change the text, told from its two ends: cheaper than trimming, which
// readers would otherwise do to every field of every row, mostly for nothing.
inline bool needsTrimming(QStringView text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

// The text without the blanks at its ends, without trimming one that has none there.
inline QStringView trimmedView(QStringView text)
{
    return needsTrimming(text) ? text.trimmed() : text;
}

// The text before the first NUL, or the whole text when it holds none.
QString TrimAtNul(const QString& text);

// The absolute, cleaned form of a path ("" for ""). File names are case-sensitive here, so the
// name keeps the case it was typed in. Never fails.
QString FullStoredPath(const QString& path);

// The text without the characters XML 1.0 does not allow: control characters other than tab,
// LF and CR, U+FFFE, U+FFFF and unpaired surrogates.
QString stripXmlForbidden(QStringView text);

} // namespace wq
