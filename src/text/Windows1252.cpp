#include "text/Windows1252.h"

#include <array>

namespace wq {

namespace {

// Bytes 0x80 to 0x9F; the five bytes the code page leaves undefined keep their own value.
constexpr std::array<char16_t, 32> kBytes80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of every character from U+0080 on that the code page holds; 0 for all others.
using EncoderTable = std::array<uchar, 0x10000>;

// The five undefined bytes are left out: XML readers that decode the code page strictly refuse
// them, so their characters go out as references like any other the code page lacks.
EncoderTable buildEncoderTable()
{
    EncoderTable table{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char16_t c = windows1252Char(uchar(byte)).unicode();
        if (c != byte || byte > 0x9F)
            table[c] = uchar(byte);
    }
    return table;
}

const EncoderTable& encoderTable()
{
    static const EncoderTable table = buildEncoderTable();
    return table;
}

// Appends `text` from the first character the code page lacks on, with references for those.
void appendWithReferences(QByteArray& out, QStringView text, const EncoderTable& table)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (const uchar byte = table[c]) {
            out.append(char(byte));
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == size || !text[i + 1].isLowSurrogate())
                continue;
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        } else if (QChar::isLowSurrogate(c)) {
            continue;
        }
        out.append("&#").append(QByteArray::number(uint(code))).append(';');
    }
}

} // namespace

QChar windows1252Char(uchar byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kBytes80To9F[byte - 0x80]);
    return QChar(byte);
}

bool inWindows1252(QChar c)
{
    return c.unicode() < 0x80 || encoderTable()[c.unicode()] != 0;
}

bool fitsWindows1252(QStringView text)
{
    const EncoderTable& table = encoderTable();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && table[c.unicode()] == 0)
            return false;
    }
    return true;
}

QByteArray toWindows1252Xml(QStringView text)
{
    const EncoderTable& table = encoderTable();
    const char16_t* source = text.utf16();
    const qsizetype size = text.size();
    QByteArray out(size, Qt::Uninitialized);
    char* target = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = source[i];
        if (c < 0x80) {
            *target++ = char(c);
            continue;
        }
        const uchar byte = table[c];
        if (byte == 0) {
            out.truncate(target - out.data());
            appendWithReferences(out, text.sliced(i), table);
            return out;
        }
        *target++ = char(byte);
    }
    out.truncate(target - out.data());
    return out;
}

QString composedText(const QString& text)
{
    return fitsWindows1252(text) ? text : text.normalized(QString::NormalizationForm_C);
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* target = text.data();
    for (const char byte : bytes)
        *target++ = windows1252Char(uchar(byte));
    return text;
}

} // namespace wq
