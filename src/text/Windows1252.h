#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace wq {

// Whether the Windows-1252 code page holds the character as one byte; the control characters
// of its five undefined bytes it does not.
bool inWindows1252(QChar c);

// Whether the code page holds every character of the text.
bool fitsWindows1252(QStringView text);

// Text of an XML file in the Windows-1252 code page, the encoding of every file the program
// writes. A character the code page lacks becomes a numeric character reference ("&#1055;"), a
// surrogate pair one reference to its code point, so that any XML reader gives back the very
// text; an unpaired surrogate, which is no character, is left out. Markup must be escaped
// already, and inside a CDATA section the caller closes the section around such characters.
QByteArray toWindows1252Xml(QStringView text);

// The text in its composed form (Unicode NFC): a letter typed as a base letter and combining
// marks becomes the one character the code page holds ("u" + U+0308 becomes "ü"). Text made
// only of characters the code page holds is composed already and comes back unchanged, cheaply.
QString composedText(const QString& text);

// Windows-1252 bytes as text; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) give the control characters of the same value.
QString fromWindows1252(QByteArrayView bytes);

// The character of one Windows-1252 byte.
QChar windows1252Char(uchar byte);

} // namespace wq
