#pragma once

#include "formats/gpi/GpiBitmap.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Spelling .gpi files out record by record, independently of the program's writer, and reading
// them back field by field.
namespace wq::test::gpi {

QByteArray u8(int v);
QByteArray u16(int v);
QByteArray u32(quint32 v);
QByteArray i32(qint32 v);
// A u16 byte count and the bytes.
QByteArray plain(const QByteArray& text);
// A u32 byte count and entries of a language code and a plain string.
QByteArray localised(const QList<QPair<QByteArray, QByteArray>>& entries);
QByteArray english(const QByteArray& text);

// A record without a main size (flags 0) or with one (flags 8, main part then extra part).
QByteArray record(int type, const QByteArray& body);
QByteArray record(int type, const QByteArray& main, const QByteArray& extra);

QByteArray header1(const QByteArray& version = "00", quint32 time = 0x1C389C00, int flags = 0,
                   int obfuscation = 0, const QByteArray& name = "demo");
QByteArray header2(int codePage = 1252, const QByteArray& version = "00");
QByteArray end();

// Area bounds (maximum latitude and longitude, minimum latitude and longitude), a zero, one flag
// byte.
QByteArray areaMain(qint32 maxLat, qint32 maxLon, qint32 minLat, qint32 minLon, int flags = 0);
// Latitude, longitude, one flag byte and the name.
QByteArray waypointMain(qint32 lat, qint32 lon, const QByteArray& localisedName, int flags = 0);

// A version-00 file with one group of these waypoint records in one area.
QByteArray fileWith(const QByteArray& waypoints, int codePage = 1252);

// One record of a file with the records nested in it: those of the extra part of a group, an
// area, a point or a category and, for a group, the areas after its name in its main part.
struct Record {
    int type = 0;
    QByteArray main; // for a group, its name alone
    QList<Record> children;

    // Every record of that type below this one, in file order.
    QList<Record> all(int type) const;
};

// The records of a whole file, failing the test where a size does not fit.
QList<Record> recordsOf(const QByteArray& bytes);
// The one English text at the start of a record's main part, after `skip` bytes.
QByteArray englishAt(const QByteArray& main, int skip);
// The u16 at the start of a record's main part: the id of a category or bitmap, or a reference.
int idOf(const Record& record);
// The picture of a Bitmap record (8 bits per pixel), its rows' padding left out.
GpiBitmap bitmapOf(const Record& record);

// Reads a file from its start, failing the test where it differs from what is expected.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}

    // A record header: its type, flags and size, and with flags 8 its main size.
    void header(int type, int flags, quint32 size, quint32 main = 0);
    int u8();
    int u16();
    quint32 u32();
    qint32 i32();
    QByteArray raw(int count);
    QByteArray plain();
    // A single English entry.
    QByteArray english();
    qsizetype at() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    bool has(int count);

    QByteArray bytes_;
    qsizetype at_ = 0;
};

} // namespace wq::test::gpi
