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

struct PlainForm {
    char16_t from;
    char16_t to;
};

// Letters without a Unicode decomposition, and typographic characters, that still have a
// close form in the code page.
constexpr PlainForm kPlainForms[] = {
    {0x0141, u'L'}, {0x0142, u'l'}, // L and l with stroke
    {0x0110, u'D'}, {0x0111, u'd'}, // D and d with stroke
    {0x0131, u'i'},                 // dotless i
    {0x0126, u'H'}, {0x0127, u'h'}, // H and h with stroke
    {0x0166, u'T'}, {0x0167, u't'}, // T and t with stroke
    {0x013F, u'L'}, {0x0140, u'l'}, // L and l with middle dot
    {0x017F, u's'},                 // long s
    {0x2010, u'-'}, {0x2011, u'-'}, {0x2012, u'-'}, // hyphen, non-breaking hyphen, figure dash
    {0x2212, u'-'},                 // minus sign
    {0x2015, 0x2014},               // horizontal bar as em dash
    {0x2032, u'\''}, {0x2033, u'"'}, // prime, double prime
};

bool isHangulSyllable(char16_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

using EncoderTable = std::array<uchar, 0x10000>;

// The byte of a character in a table under construction: ASCII is itself, 0 means none.
uchar byteOf(const EncoderTable& table, QChar c)
{
    return c.unicode() < 0x80 ? uchar(c.unicode()) : table[c.unicode()];
}

// The byte of the compatibility decomposition of `c` when that is one character of the code page
// followed only by combining marks, else 0. A lone spacing accent would decompose to a blank and
// a mark; it gets no plain form.
uchar decomposedByte(const EncoderTable& table, char16_t c)
{
    if (QChar(c).decompositionTag() == QChar::NoDecomposition || isHangulSyllable(c))
        return 0;
    const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    for (qsizetype i = 1; i < decomposed.size(); ++i) {
        if (!decomposed[i].isMark())
            return 0;
    }
    const QChar base = decomposed.front();
    if (decomposed.size() > 1 && base.isSpace())
        return 0;
    return byteOf(table, base);
}

EncoderTable buildEncoderTable()
{
    EncoderTable table{};
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        table[windows1252Char(uchar(byte)).unicode()] = uchar(byte);
    for (const PlainForm& form : kPlainForms)
        table[form.from] = byteOf(table, QChar(form.to));
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (table[c] == 0 && !QChar::isSurrogate(c))
            table[c] = decomposedByte(table, char16_t(c));
    }
    return table;
}

const EncoderTable& encoderTable()
{
    static const EncoderTable table = buildEncoderTable();
    return table;
}

} // namespace

QChar windows1252Char(uchar byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kBytes80To9F[byte - 0x80]);
    return QChar(byte);
}

QByteArray toWindows1252(QStringView text)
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
        // A surrogate has no byte, so a pair becomes one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(source[i + 1]))
            ++i;
        const uchar byte = table[c];
        *target++ = byte != 0 ? char(byte) : '?';
    }
    out.truncate(target - out.data());
    return out;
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
