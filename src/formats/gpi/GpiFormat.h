#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

namespace wq {

// The building blocks of a Garmin POI (.gpi) file. Every record starts with a u16 type, a u16
// flags word and a u32 size; with flags bit 3 a u32 main size follows, and the record's body is
// then a main part and an extra part that normally holds nested records. Integers are
// little-endian.
namespace gpi {

enum RecordType : quint16 {
    kHeader1 = 0,
    kHeader2 = 1,
    kWaypoint = 2,
    kAlert = 3,
    kBitmapRef = 4,
    kBitmap = 5,
    kCategoryRef = 6,
    kCategory = 7,
    kArea = 8,
    kPoiGroup = 9,
    kComment = 10,
    kAddress = 11,
    kContact = 12,
    kImage = 13,
    kDescription = 14,
    kEnd = 0xFFFF,
};

inline constexpr quint16 kHasMainSize = 0x0008;
inline constexpr int kShortHeaderSize = 8;
inline constexpr int kLongHeaderSize = 12;

// Address record fields, in the order their strings follow the mask.
enum AddressField : quint16 {
    kCity = 0x01,
    kCountry = 0x02,
    kState = 0x04,
    kPostalCode = 0x08, // a plain string, the others localised
    kStreet = 0x10,
    kHouseNumber = 0x20, // a plain string
};

// Contact record fields, in the order their plain strings follow the mask.
enum ContactField : quint16 {
    kPhone = 0x01,
    kPhone2 = 0x02,
    kFax = 0x04,
    kEmail = 0x08,
    kWeb = 0x10,
};

// Creation times count seconds from 1989-12-31 00:00:00 UTC.
inline constexpr qint64 kEpochInUnixTime = 631065600;

inline quint32 creationTimeOf(const QDateTime& time)
{
    const qint64 seconds = time.toSecsSinceEpoch() - kEpochInUnixTime;
    return quint32(std::clamp<qint64>(seconds, 0, std::numeric_limits<quint32>::max()));
}

// Degrees as signed 32-bit semicircles, rounded to the nearest; +180 degrees, one past the
// largest value, is kept at the largest.
inline qint32 semicirclesOf(double degrees)
{
    const double value = std::round(degrees * 2147483648.0 / 180.0);
    return qint32(std::clamp(value, -2147483648.0, 2147483647.0));
}

inline double degreesOf(qint32 semicircles)
{
    return semicircles * 180.0 / 2147483648.0;
}

} // namespace gpi

} // namespace wq
