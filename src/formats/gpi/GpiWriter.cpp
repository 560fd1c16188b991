/*
 * Turns a GpiFileContent into the bytes of a .gpi file, in one forward pass over a single growing
 * buffer. GpiBuilder decides which records are written and in what order: two header records, one
 * group that nests the areas, points and their details, then the end record. It writes through
 * RecordWriter, which puts zero sizes in a record's header and patches them once the content is
 * there. A record with content therefore needs its end call, made after the records nested in it
 * have ended. Points, categories and icons refer to one another by position in the content's
 * vectors.
 */
#include "formats/gpi/GpiWriter.h"

#include "formats/gpi/GpiAreas.h"
#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiContent.h"
#include "formats/gpi/GpiFormat.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace wq {

namespace {

using namespace gpi;

// The alert's tone: a "plunk" for a proximity alert, a double one for a speed alert.
constexpr quint8 kProximityTone = 4;
constexpr quint8 kSpeedTone = 5;

// Little-endian output with records whose sizes are filled in once their content is written.
class RecordWriter {
public:
    explicit RecordWriter(QByteArray& out) : out_(out) {}

    // The start of a record, for markMain and end.
    qsizetype begin(RecordType type, bool withMainSize = false)
    {
        // An offset rather than a pointer, since the buffer may move as it grows. Only a record
        // begun with withMainSize may be passed to markMain, which would otherwise overwrite the
        // first four bytes of its content.
        const qsizetype start = out_.size();
        u16(type);
        u16(withMainSize ? kHasMainSize : 0);
        u32(0);
        if (withMainSize)
            u32(0);
        return start;
    }

    // The main part ends here; what follows, up to end, is the extra part.
    void markMain(qsizetype record) { patch(record + 8, quint32(out_.size() - bodyOf(record))); }

    // The size leaves out the record's own header but takes in everything nested: a category
    // reference, holding one 16-bit number, gets size 2.
    void end(qsizetype record) { patch(record + 4, quint32(out_.size() - bodyOf(record))); }

    void u8(quint8 v) { out_.append(char(v)); }
    void u16(quint16 v) { append<quint16>(v); }
    void u32(quint32 v) { append<quint32>(v); }
    void i32(qint32 v) { append<qint32>(v); }
    void bytes(QByteArrayView b) { out_.append(b); }

    void plainString(QByteArrayView text)
    {
        // The length field has 16 bits, so the text is cut first; otherwise the length could wrap
        // while all the bytes still followed.
        const QByteArrayView cut = text.first(std::min(text.size(), kMaxGpiTextBytes));
        u16(quint16(cut.size()));
        bytes(cut);
    }

    // One entry, in English: units show it whatever language they are set to.
    void localisedString(QByteArrayView text)
    {
        // Cut here as well as in plainString, because the count in front must match what follows:
        // two language bytes, two length bytes and the text. A name of 4 bytes gives 8, "EN", 4
        // and the name.
        const QByteArrayView cut = text.first(std::min(text.size(), kMaxGpiTextBytes));
        u32(quint32(4 + cut.size()));
        bytes("EN");
        plainString(cut);
    }

private:
    template <typename T>
    void append(T v)
    {
        const T le = qToLittleEndian(v);
        out_.append(reinterpret_cast<const char*>(&le), sizeof le);
    }

    qsizetype bodyOf(qsizetype record) const
    {
        // Reading the flags back from the output lets markMain and end work from the offset alone
        // and agree with begin about the header's length.
        const quint16 flags = qFromLittleEndian<quint16>(out_.constData() + record + 2);
        return record + (flags & kHasMainSize ? kLongHeaderSize : kShortHeaderSize);
    }

    void patch(qsizetype at, quint32 v) { qToLittleEndian(v, out_.data() + at); }

    QByteArray& out_;
};

// The limits start reversed so that the first point replaces all four. Starting from 0 would
// stretch an area lying north of the equator down to it.
struct Bounds {
    qint32 maxLatitude = std::numeric_limits<qint32>::min();
    qint32 maxLongitude = std::numeric_limits<qint32>::min();
    qint32 minLatitude = std::numeric_limits<qint32>::max();
    qint32 minLongitude = std::numeric_limits<qint32>::max();
};

class GpiBuilder {
public:
    // The fallback is evaluated even when the number is known, so GpiCodePage must know
    // kUtf8CodePage every time. The content and the output are held by reference and must outlive
    // the builder.
    GpiBuilder(const GpiFileContent& content, QByteArray& out)
        : content_(content),
          codePage_(GpiCodePage::forNumber(content.codePage)
                        .value_or(*GpiCodePage::forNumber(kUtf8CodePage))),
          w_(out)
    {
    }

    void build()
    {
        header1();
        header2();
        group();
        // This record has no content, so the zero size from begin is already right and end is not
        // called.
        w_.begin(kEnd);
    }

private:
    QByteArray text(const QString& t) const { return codePage_.encode(t); }

    void header1()
    {
        const qsizetype r = w_.begin(kHeader1);
        w_.bytes("GRMREC00");
        w_.u32(content_.creationTime);
        w_.u8(0); // flags
        w_.u8(0); // not obfuscated
        w_.plainString(content_.headerName.toLatin1());
        w_.end(r);
    }

    void header2()
    {
        const qsizetype r = w_.begin(kHeader2);
        // The length is passed because a view made from the literal alone would stop at its first
        // zero byte.
        w_.bytes(QByteArrayView("POI\0\0\0", 6));
        w_.bytes("00");
        w_.u16(content_.codePage);
        w_.u8(0); // no copyright record
        w_.u8(0);
        w_.end(r);
    }

    void group()
    {
        const qsizetype r = w_.begin(kPoiGroup, true);
        w_.localisedString(text(content_.group));
        for (const std::vector<int>& members : splitIntoAreas(content_.pois))
            area(members);
        // The areas count towards the group's main part, the categories and icons towards its
        // extra part, so this call must stay between the loops.
        w_.markMain(r);
        // A category's id is its position, which is what GpiPoi::category holds; reordering the
        // vector without renumbering the points would move them to other categories. The same goes
        // for the icons and GpiCategory::icon.
        for (std::size_t id = 0; id < content_.categories.size(); ++id)
            category(quint16(id), content_.categories[id]);
        for (std::size_t id = 0; id < content_.icons.size(); ++id)
            bitmap(quint16(id), content_.icons[id]);
        w_.end(r);
    }

    void area(const std::vector<int>& members)
    {
        // The bounds and the alert flag stand before the points in the record, so the members,
        // which are indices into content_.pois, are gone through once beforehand.
        Bounds b;
        bool anyAlert = false;
        for (int i : members) {
            const GpiPoi& poi = content_.pois[std::size_t(i)];
            b.maxLatitude = std::max(b.maxLatitude, poi.latitude);
            b.maxLongitude = std::max(b.maxLongitude, poi.longitude);
            b.minLatitude = std::min(b.minLatitude, poi.latitude);
            b.minLongitude = std::min(b.minLongitude, poi.longitude);
            anyAlert = anyAlert || poi.hasAlert();
        }
        const qsizetype r = w_.begin(kArea, true);
        w_.i32(b.maxLatitude);
        w_.i32(b.maxLongitude);
        w_.i32(b.minLatitude);
        w_.i32(b.minLongitude);
        w_.u32(0);
        w_.u16(1); // one flag byte follows
        w_.u8(anyAlert ? 1 : 0);
        // The main part is 23 bytes: 16 of bounds, then 4, 2 and 1. The points are nested in the
        // extra part.
        w_.markMain(r);
        for (int i : members)
            waypoint(content_.pois[std::size_t(i)]);
        w_.end(r);
    }

    void waypoint(const GpiPoi& poi)
    {
        const qsizetype r = w_.begin(kWaypoint, true);
        w_.i32(poi.latitude);
        w_.i32(poi.longitude);
        w_.u16(1); // one flag byte follows
        w_.u8(poi.hasAlert() ? 1 : 0);
        w_.localisedString(text(poi.name));
        w_.markMain(r);
        const qsizetype ref = w_.begin(kCategoryRef);
        w_.u16(poi.category);
        w_.end(ref);
        if (poi.hasAlert())
            alert(poi);
        if (!poi.comment.isEmpty())
            localisedRecord(kComment, poi.comment);
        address(poi);
        contact(poi);
        if (!poi.description.isEmpty())
            description(poi.description);
        w_.end(r);
    }

    void alert(const GpiPoi& poi)
    {
        const qsizetype r = w_.begin(kAlert);
        w_.u16(poi.proximity);
        w_.u16(poi.speed);
        w_.bytes(QByteArrayView("\x00\x01\x10\x00", 4));
        w_.u8(1); // enabled
        w_.u8(1); // along the road
        // A point with both a speed and a proximity gets the speed tone.
        w_.u8(poi.speed != 0 ? kSpeedTone : kProximityTone);
        w_.u8(0x10); // a built-in tone
        w_.end(r);
    }

    void localisedRecord(RecordType type, const QString& t)
    {
        const qsizetype r = w_.begin(type);
        w_.localisedString(text(t));
        w_.end(r);
    }

    void description(const QString& t)
    {
        const qsizetype r = w_.begin(kDescription);
        w_.u8(0x01); // a localised string follows
        w_.localisedString(text(t));
        w_.end(r);
    }

    // Version 00 keeps the field mask alone in the main part and the strings in the extra part.
    void address(const GpiPoi& poi)
    {
        struct Field {
            AddressField bit;
            const QString& value;
        };
        // One table drives both the mask and the strings, so each bit set has its string and the
        // strings come out in this order. The tests below must stay the same in both loops.
        const Field fields[] = {{kCity, poi.city},           {kCountry, poi.country},
                                {kState, poi.state},         {kPostalCode, poi.postalCode},
                                {kStreet, poi.street},       {kHouseNumber, poi.houseNumber}};
        quint16 mask = 0;
        for (const Field& f : fields)
            mask |= f.value.isEmpty() ? 0 : f.bit;
        if (mask == 0)
            return;
        const qsizetype r = w_.begin(kAddress, true);
        w_.u16(mask);
        w_.markMain(r);
        for (const Field& f : fields) {
            if (f.value.isEmpty())
                continue;
            if (f.bit == kPostalCode || f.bit == kHouseNumber)
                w_.plainString(text(f.value));
            else
                w_.localisedString(text(f.value));
        }
        w_.end(r);
    }

    void contact(const GpiPoi& poi)
    {
        // The position gives the bit: phone 1, phone2 2, fax 4, email 8, web 16. A point with only
        // a phone and an email gets mask 9, then those two strings in that order.
        const QString* fields[] = {&poi.phone, &poi.phone2, &poi.fax, &poi.email, &poi.web};
        quint16 mask = 0;
        for (std::size_t i = 0; i < std::size(fields); ++i)
            mask |= fields[i]->isEmpty() ? 0 : quint16(1u << i);
        if (mask == 0)
            return;
        const qsizetype r = w_.begin(kContact);
        w_.u16(mask);
        for (const QString* f : fields) {
            if (!f->isEmpty())
                w_.plainString(text(*f));
        }
        w_.end(r);
    }

    // The icon belongs to the category rather than to each point.
    void category(quint16 id, const GpiCategory& c)
    {
        const qsizetype r = w_.begin(kCategory, true);
        w_.u16(id);
        w_.localisedString(text(c.name));
        w_.markMain(r);
        const qsizetype ref = w_.begin(kBitmapRef);
        w_.u16(quint16(c.icon));
        w_.end(ref);
        w_.end(r);
    }

    void bitmap(quint16 id, const GpiBitmap& icon)
    {
        // The 8 bytes of the short record header, six 16-bit and six 32-bit fields: 8 + 12 + 24 =
        // 44. Adding or removing a field below changes this number.
        constexpr quint32 kHeaderSize = 0x2C; // from the record's start, header included
        // Rows are padded to a multiple of four bytes: a width of 22 gives 25 / 4 * 4 = 24, so two
        // zero bytes follow each row.
        const int rowSize = (icon.width + 3) / 4 * 4;
        const quint32 pixelBytes = quint32(rowSize * icon.height);
        const qsizetype r = w_.begin(kBitmap);
        w_.u16(id);
        w_.u16(quint16(icon.height));
        w_.u16(quint16(icon.width));
        w_.u16(quint16(rowSize));
        w_.u16(8); // bits per pixel
        w_.u16(0);
        w_.u32(pixelBytes);
        w_.u32(kHeaderSize);
        w_.u32(quint32(icon.palette.size()));
        w_.u32(colour(icon.transparentColour));
        w_.u32(1); // transparency on
        // Where the palette starts, counted like kHeaderSize from the record's start: 24-byte rows
        // and 20 of them give 480 + 44 = 524. The palette must therefore follow the pixels
        // directly.
        w_.u32(pixelBytes + kHeaderSize);
        for (int y = 0; y < icon.height; ++y) {
            // The icon's own rows are unpadded, one byte a pixel, so pixels must hold width *
            // height entries.
            const auto row = icon.pixels.begin() + qsizetype(y) * icon.width;
            w_.bytes(QByteArrayView(reinterpret_cast<const char*>(&*row), icon.width));
            for (int pad = icon.width; pad < rowSize; ++pad)
                w_.u8(0);
        }
        for (quint32 entry : icon.palette)
            w_.u32(colour(entry));
        w_.end(r);
    }

    // 0xRRGGBB as the bytes R, G, B, 0.
    static quint32 colour(quint32 rgb)
    {
        // Red and blue change places because u32 writes the lowest byte first: 0x112233 becomes
        // 0x332211, written as 11 22 33 00.
        return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }

    const GpiFileContent& content_;
    const GpiCodePage codePage_;
    RecordWriter w_;
};

// Room for the whole file, so that it is not copied while it grows: the texts' lengths in one
// byte a character, and the records around them.
qsizetype expectedSize(const GpiFileContent& content)
{
    // Only an estimate: if it falls short, the buffer is reallocated and the bytes stay the same.
    qsizetype size = 4096 + qsizetype(content.categories.size()) * 64;
    for (const GpiBitmap& icon : content.icons)
        size += 64 + qsizetype(icon.pixels.size()) * 2 + qsizetype(icon.palette.size()) * 4;
    for (const GpiPoi& poi : content.pois) {
        size += 96;
        for (const QString* text : textsOf(poi))
            size += text->isEmpty() ? 0 : text->size() + 12;
    }
    return size;
}

} // namespace

QByteArray writeGpi(const GpiFileContent& content)
{
    QByteArray out;
    out.reserve(expectedSize(content));
    GpiBuilder(content, out).build();
    return out;
}

} // namespace wq
