/*
 * Builds .gpi byte strings from small field helpers and takes such bytes apart again, so that a
 * test can hold either side against literal values. Writing goes from the integer helpers through
 * the text helpers to record(), whose results are concatenated and may be nested in another
 * record's body. Reading has two routes: parseRecords turns a whole file into a tree of Record,
 * while Cursor walks the bytes in order and reports a Google Test failure at a mismatch. All
 * integers are little endian.
 */
#include "GpiTestFiles.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace wq::test::gpi {

namespace {

// The type argument fixes the width: 1252 as quint16 gives the two bytes E4 04, as quint32 it
// would give four.
template <typename T>
QByteArray littleEndian(T v)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(v, bytes.data());
    return bytes;
}

// Calls itself for nested records. Damaged input fails the test and returns the records read so
// far, so callers may get a partial list.
QList<Record> parseRecords(QByteArrayView data)
{
    QList<Record> records;
    qsizetype at = 0;
    while (at < data.size()) {
        if (data.size() - at < 8) {
            ADD_FAILURE() << "a record header cut short at " << at;
            return records;
        }
        Record r;
        r.type = qFromLittleEndian<quint16>(data.data() + at);
        const quint16 flags = qFromLittleEndian<quint16>(data.data() + at + 2);
        const quint32 size = qFromLittleEndian<quint32>(data.data() + at + 4);
        // Flag bit 8 adds a main size to the header, which moves the body from byte 8 to byte 12.
        // The size field counts main and extra part together but not the header.
        const bool withMain = flags & 8;
        const qsizetype body = at + (withMain ? 12 : 8);
        const quint32 mainSize = withMain ? qFromLittleEndian<quint32>(data.data() + at + 8) : size;
        // A main part larger than the whole record is refused here because size - mainSize below
        // is unsigned and would wrap round.
        if (body + qsizetype(size) > data.size() || mainSize > size) {
            ADD_FAILURE() << "record " << r.type << " does not fit at " << at;
            return records;
        }
        r.main = data.sliced(body, mainSize).toByteArray();
        if (r.type == 9) {
            // The name starts with a u32 count that does not include its own 4 bytes. "Kent" has a
            // count of 8 (language 2, length 2, text 4), so the areas start at byte 12.
            const qsizetype name = 4 + qFromLittleEndian<quint32>(r.main.constData());
            // The areas have to be parsed before truncate cuts them off the main part.
            r.children = parseRecords(QByteArrayView(r.main).sliced(name));
            r.main.truncate(name);
        }
        // An address keeps its strings, not records, in its extra part.
        if (r.type == 2 || r.type == 7 || r.type == 8 || r.type == 9)
            r.children += parseRecords(data.sliced(body + mainSize, size - mainSize));
        records << r;
        at = body + size;
    }
    return records;
}

} // namespace

// Depth first: a match comes before the matches nested inside it, and the record it is called on
// is not tested itself.
QList<Record> Record::all(int wanted) const
{
    QList<Record> found;
    for (const Record& child : children) {
        if (child.type == wanted)
            found << child;
        found += child.all(wanted);
    }
    return found;
}

QList<Record> recordsOf(const QByteArray& bytes)
{
    return parseRecords(bytes);
}

QByteArray englishAt(const QByteArray& main, int skip)
{
    Cursor c(main.mid(skip));
    return c.english();
}

int idOf(const Record& record)
{
    return Cursor(record.main).u16();
}

GpiBitmap bitmapOf(const Record& record)
{
    Cursor c(record.main);
    c.u16(); // id
    GpiBitmap icon;
    icon.height = c.u16();
    icon.width = c.u16();
    const int rowSize = c.u16();
    EXPECT_EQ(c.u16(), 8) << "bits per pixel";
    c.u16();
    EXPECT_EQ(c.u32(), quint32(rowSize * icon.height)) << "pixel bytes";
    c.u32();
    const quint32 colours = c.u32();
    const quint32 transparent = c.u32();
    // The file keeps red in the lowest byte, GpiBitmap in the highest: 0x332211 becomes 0x112233.
    icon.transparentColour = ((transparent & 0xFF) << 16) | (transparent & 0xFF00) | ((transparent >> 16) & 0xFF);
    c.u32();
    c.u32();
    for (int y = 0; y < icon.height; ++y) {
        // A whole row is taken, padding included, so that the next row starts in the right place;
        // just the first width bytes become pixels.
        const QByteArray row = c.raw(rowSize);
        for (int x = 0; x < icon.width; ++x)
            icon.pixels.push_back(uchar(row.at(x)));
    }
    for (quint32 i = 0; i < colours; ++i) {
        const QByteArray rgb = c.raw(4);
        icon.palette.push_back((quint32(quint8(rgb[0])) << 16) | (quint32(quint8(rgb[1])) << 8) | quint8(rgb[2]));
    }
    EXPECT_TRUE(c.atEnd()) << "bytes after the palette";
    return icon;
}

QByteArray u8(int v) { return QByteArray(1, char(v)); }
QByteArray u16(int v) { return littleEndian<quint16>(quint16(v)); }
QByteArray u32(quint32 v) { return littleEndian<quint32>(v); }
QByteArray i32(qint32 v) { return littleEndian<qint32>(v); }

QByteArray plain(const QByteArray& text)
{
    return u16(int(text.size())) + text;
}

QByteArray localised(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    QByteArray body;
    // The entries are joined first because their total length has to be written in front of them.
    for (const auto& [language, text] : entries)
        body += language + plain(text);
    return u32(quint32(body.size())) + body;
}

QByteArray english(const QByteArray& text)
{
    return localised({{"EN", text}});
}

QByteArray record(int type, const QByteArray& body)
{
    return u16(type) + u16(0) + u32(quint32(body.size())) + body;
}

QByteArray record(int type, const QByteArray& main, const QByteArray& extra)
{
    return u16(type) + u16(8) + u32(quint32(main.size() + extra.size())) + u32(quint32(main.size()))
           + main + extra;
}

QByteArray header1(const QByteArray& version, quint32 time, int flags, int obfuscation,
                   const QByteArray& name)
{
    return record(0, "GRMREC" + version + u32(time) + u8(flags) + u8(obfuscation) + plain(name));
}

QByteArray header2(int codePage, const QByteArray& version)
{
    // The explicit length keeps the three zero bytes; without it the text would end at the first
    // of them.
    return record(1, QByteArray("POI\0\0\0", 6) + version + u16(codePage) + u8(0) + u8(0));
}

QByteArray end()
{
    return QByteArray::fromHex("ffff000000000000");
}

QByteArray areaMain(qint32 maxLat, qint32 maxLon, qint32 minLat, qint32 minLon, int flags)
{
    return i32(maxLat) + i32(maxLon) + i32(minLat) + i32(minLon) + u32(0) + u16(1) + u8(flags);
}

QByteArray waypointMain(qint32 lat, qint32 lon, const QByteArray& localisedName, int flags)
{
    return i32(lat) + i32(lon) + u16(1) + u8(flags) + localisedName;
}

QByteArray fileWith(const QByteArray& waypoints, int codePage)
{
    // The area goes into the group's main part behind the name, where parseRecords looks for it.
    // The group's extra part stays empty.
    const QByteArray area = record(8, areaMain(0x40000000, 0x40000000, -0x40000000, -0x40000000), waypoints);
    return header1() + header2(codePage) + record(9, english("Group") + area, {}) + end();
}

// A failed EXPECT does not end the test, so the readers also need the result to leave the position
// alone and return a substitute value.
bool Cursor::has(int count)
{
    EXPECT_LE(at_ + count, bytes_.size()) << "reading past the end at byte " << at_;
    return at_ + count <= bytes_.size();
}

void Cursor::header(int type, int flags, quint32 size, quint32 main)
{
    // Kept because each read below moves at_, and the messages should name the start of the
    // header.
    const qsizetype start = at_;
    EXPECT_EQ(u16(), type) << "record type at byte " << start;
    EXPECT_EQ(u16(), flags) << "record flags at byte " << start;
    EXPECT_EQ(u32(), size) << "record size at byte " << start;
    if (flags & 8)
        EXPECT_EQ(u32(), main) << "main size at byte " << start;
}

int Cursor::u8()
{
    return has(1) ? quint8(bytes_[at_++]) : -1;
}

int Cursor::u16()
{
    if (!has(2))
        return -1;
    at_ += 2;
    return qFromLittleEndian<quint16>(bytes_.constData() + at_ - 2);
}

quint32 Cursor::u32()
{
    if (!has(4))
        return 0xFFFFFFFF;
    // The position moves first, hence the - 4 when the value is read.
    at_ += 4;
    return qFromLittleEndian<quint32>(bytes_.constData() + at_ - 4);
}

qint32 Cursor::i32()
{
    return qint32(u32());
}

QByteArray Cursor::raw(int count)
{
    if (!has(count))
        return {};
    at_ += count;
    return bytes_.mid(at_ - count, count);
}

QByteArray Cursor::plain()
{
    return raw(u16());
}

QByteArray Cursor::english()
{
    const quint32 total = u32();
    EXPECT_EQ(raw(2), "EN");
    const QByteArray text = plain();
    // The count covers the two language letters, the two length bytes and the text.
    EXPECT_EQ(total, quint32(4 + text.size()));
    return text;
}

} // namespace wq::test::gpi
