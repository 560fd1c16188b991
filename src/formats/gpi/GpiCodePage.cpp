/*
 * Converts texts to and from the code pages of a fixed list. Single-byte pages work through a
 * table of their upper 128 bytes, built on first request and shared between objects; the others
 * carry no table, and its absence is what sends them to the UTF-8 or Qt decoder path. Objects come
 * from forNumber, which turns away numbers that are not listed or that Qt cannot decode, so the
 * other methods can rely on a usable entry.
 */
#include "formats/gpi/GpiCodePage.h"

#include "text/Windows1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace wq {

namespace {

struct CodePageInfo {
    quint16 number;
    const char* codec; // the name Qt knows it by; null for the program's own tables
    const char* displayName;
    bool singleByte;
};

// An entry without a codec name needs code of its own: 1252 and 0 have it in upperHalf, UTF-8
// where its number is compared. Any other entry must name a codec.
constexpr CodePageInfo kCodePages[] = {
    {1252, nullptr, "Windows-1252 (Western European)", true},
    {1250, "windows-1250", "Windows-1250 (Central European)", true},
    {1251, "windows-1251", "Windows-1251 (Cyrillic)", true},
    {1253, "windows-1253", "Windows-1253 (Greek)", true},
    {1254, "windows-1254", "Windows-1254 (Turkish)", true},
    {1255, "windows-1255", "Windows-1255 (Hebrew)", true},
    {1256, "windows-1256", "Windows-1256 (Arabic)", true},
    {1257, "windows-1257", "Windows-1257 (Baltic)", true},
    {1258, "windows-1258", "Windows-1258 (Vietnamese)", true},
    {874, "windows-874", "Windows-874 (Thai)", true},
    {932, "windows-932", "Windows-932 (Japanese)", false},
    {936, "windows-936", "Windows-936 (Simplified Chinese)", false},
    {949, "windows-949", "Windows-949 (Korean)", false},
    {950, "windows-950", "Windows-950 (Traditional Chinese)", false},
    {kUtf8CodePage, nullptr, "UTF-8", false},
    // Files that leave the code page unset are read as Latin-1.
    {0, nullptr, "Latin-1", true},
};

const CodePageInfo* infoOf(quint16 number)
{
    const auto* found = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                     [number](const CodePageInfo& info) { return info.number == number; });
    return found == std::end(kCodePages) ? nullptr : found;
}

// Marks an upper byte that stands for no character. Such bytes are left out of the sorted list, so
// encoding never produces them, while decoding them gives this replacement character.
constexpr char16_t kUndefined = 0xFFFD;

} // namespace

// The 128 upper bytes of a single-byte code page: their characters, and the characters sorted
// with their bytes for encoding.
struct GpiCodePage::Table {
    std::array<char16_t, 128> upper{};
    struct Entry {
        char16_t character;
        uchar byte;
        bool operator<(const Entry& other) const { return character < other.character; }
    };
    std::vector<Entry> sorted;

    std::optional<uchar> byteOf(char16_t c) const
    {
        // ASCII is the same in all these pages and is not in the table; anything else is found by
        // binary search, which needs `sorted` to be in character order.
        if (c < 0x80)
            return uchar(c);
        // The byte in the search key plays no part, since entries compare by character alone.
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), Entry{c, 0});
        if (it == sorted.end() || it->character != c)
            return std::nullopt;
        return it->byte;
    }
};

namespace {

std::array<char16_t, 128> upperHalf(const CodePageInfo& info)
{
    std::array<char16_t, 128> upper{};
    if (info.number == 1252) {
        for (int i = 0; i < 128; ++i)
            upper[i] = windows1252Char(uchar(0x80 + i)).unicode();
        return upper;
    }
    if (info.number == 0) {
        for (int i = 0; i < 128; ++i)
            upper[i] = char16_t(0x80 + i);
        return upper;
    }
    QStringDecoder decoder(info.codec);
    upper.fill(kUndefined);
    if (!decoder.isValid())
        return upper;
    // Each byte is decoded on its own, and the state is reset after it so that an invalid or
    // unfinished byte cannot affect the next. A result of any length but one leaves the byte
    // undefined.
    for (int i = 0; i < 128; ++i) {
        const char byte = char(0x80 + i);
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        decoder.resetState();
        if (decoded.size() == 1)
            upper[i] = decoded.front().unicode();
    }
    return upper;
}

} // namespace

GpiCodePage::GpiCodePage(quint16 number, std::shared_ptr<const Table> table)
    : number_(number), table_(std::move(table))
{
}

std::optional<GpiCodePage> GpiCodePage::forNumber(quint16 number)
{
    const CodePageInfo* info = infoOf(number);
    if (!info)
        return std::nullopt;
    // Which of these codecs Qt offers depends on how it was built, so a listed page can still be
    // unavailable.
    if (info->codec && !QStringDecoder(info->codec).isValid())
        return std::nullopt;
    if (!info->singleByte)
        return GpiCodePage(number, nullptr);
    // Built once per code page and shared by every copy.
    static std::mutex mutex;
    static std::map<quint16, std::shared_ptr<const Table>> tables;
    // Held while the table is built too, so that threads asking for the same page at once get one
    // table. The first request for a number creates an empty pointer in the map, which is then
    // filled through the reference.
    const std::lock_guard lock(mutex);
    std::shared_ptr<const Table>& table = tables[number];
    if (!table) {
        auto built = std::make_shared<Table>();
        built->upper = upperHalf(*info);
        for (int i = 0; i < 128; ++i) {
            if (built->upper[i] != kUndefined)
                built->sorted.push_back({built->upper[i], uchar(0x80 + i)});
        }
        std::sort(built->sorted.begin(), built->sorted.end());
        table = std::move(built);
    }
    return GpiCodePage(number, table);
}

QString GpiCodePage::displayName() const
{
    return codePageDisplayName(number_);
}

bool GpiCodePage::holds(QStringView text) const
{
    // Multi-byte pages other than UTF-8 report false even for empty text, as they are only read.
    if (!table_)
        return number_ == kUtf8CodePage;
    return std::all_of(text.begin(), text.end(),
                       [this](QChar c) { return table_->byteOf(c.unicode()).has_value(); });
}

QByteArray GpiCodePage::encode(QStringView text) const
{
    // Without a table the result is UTF-8 whatever the number, so a caller must not write in
    // another multi-byte page.
    if (!table_)
        return text.toUtf8();
    // A UTF-16 unit gives at most one byte, so the text's length is room enough. A letter, a
    // surrogate pair and a letter are 4 units but 3 bytes, hence the truncation at the end.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character, so one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        *out++ = char(table_->byteOf(c).value_or(uchar('?')));
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QString GpiCodePage::decode(QByteArrayView bytes) const
{
    if (table_) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char byte : bytes) {
            const uchar b = uchar(byte);
            *out++ = QChar(b < 0x80 ? char16_t(b) : table_->upper[b - 0x80]);
        }
        return text;
    }
    if (number_ == kUtf8CodePage)
        return QString::fromUtf8(bytes);
    // The entry exists and names a codec here: forNumber accepted the number, and the pages
    // without a codec were handled above.
    QStringDecoder decoder(infoOf(number_)->codec);
    return decoder.decode(bytes);
}

QString codePageDisplayName(quint16 number)
{
    if (const CodePageInfo* info = infoOf(number))
        return QString::fromLatin1(info->displayName);
    return QStringLiteral("code page %1").arg(number);
}

} // namespace wq
