#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace wq {

// Text in the Windows-1252 code page, the encoding of every file the program writes. A character
// the code page lacks becomes its plain-letter form where it has one ("ă" gives "a", "ł" gives
// "l"), otherwise "?"; a surrogate pair gives a single "?".
QByteArray toWindows1252(QStringView text);

// Windows-1252 bytes as text; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) give the control characters of the same value.
QString fromWindows1252(QByteArrayView bytes);

// The character of one Windows-1252 byte.
QChar windows1252Char(uchar byte);

} // namespace wq
