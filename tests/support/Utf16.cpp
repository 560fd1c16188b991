/*
 * Writes the mark and then two bytes for each QChar: "A" in little endian becomes FF FE 41 00, in
 * big endian FE FF 00 41. A character outside the basic plane is already two surrogates in the
 * QString and takes four bytes.
 */
#include "support/Utf16.h"

namespace wq::test {

QByteArray utf16WithMark(const QString& text, QSysInfo::Endian order)
{
    const bool little = order == QSysInfo::LittleEndian;
    QByteArray bytes = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

} // namespace wq::test
