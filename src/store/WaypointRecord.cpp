#include "store/WaypointRecord.h"

#include "text/NumberText.h"

namespace wq {

namespace {

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double numericValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}

bool sameCell(const QVariant& a, const QVariant& b)
{
    if (isText(a) && isText(b))
        return a.toString() == b.toString();
    if (isNumber(a) && isNumber(b))
        return numericValue(a) == numericValue(b);
    return !a.isValid() && !b.isValid();
}

} // namespace

QString variantText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

WaypointRecord blankWaypoint(QChar decimalSymbol)
{
    WaypointRecord r;
    r.Latitude = formatCoordinate(0, decimalSymbol);
    r.Longitude = formatCoordinate(0, decimalSymbol);
    r.Elevation = formatElevation(0, decimalSymbol);
    r.Proximity = formatProximity(0, decimalSymbol);
    r.Speed = formatSpeed(0, decimalSymbol);
    return r;
}

StoredWaypoint RecordToStored(const WaypointRecord& r)
{
    return StoredWaypoint{
        r.Latitude, r.Longitude, r.Elevation, r.Name, QVariant(r.NodeColour), QVariant(r.Selected),
        r.Description, r.Symbol, r.StreetAddress1, r.StreetAddress2, r.City, r.State, r.Country,
        r.PostalCode, r.Phone, r.Phone2, r.Fax, r.Email, r.Proximity, r.Speed, r.Link,
    };
}

WaypointRecord StoredToRecord(const StoredWaypoint& s)
{
    WaypointRecord r;
    r.Latitude = s[Cell::Latitude];
    r.Longitude = s[Cell::Longitude];
    r.Elevation = s[Cell::Elevation];
    r.Name = s[Cell::Name].toString();
    r.NodeColour = s[Cell::NodeColour].toInt();
    r.Selected = s[Cell::Selected].toBool();
    r.Description = s[Cell::Description].toString();
    r.Symbol = s[Cell::Symbol].toString();
    r.StreetAddress1 = s[Cell::StreetAddress1].toString();
    r.StreetAddress2 = s[Cell::StreetAddress2].toString();
    r.City = s[Cell::City].toString();
    r.State = s[Cell::State].toString();
    r.Country = s[Cell::Country].toString();
    r.PostalCode = s[Cell::PostalCode].toString();
    r.Phone = s[Cell::Phone].toString();
    r.Phone2 = s[Cell::Phone2].toString();
    r.Fax = s[Cell::Fax].toString();
    r.Email = s[Cell::Email].toString();
    r.Proximity = s[Cell::Proximity];
    r.Speed = s[Cell::Speed];
    r.Link = s[Cell::Link].toString();
    return r;
}

bool SameStored(const StoredWaypoint& a, const StoredWaypoint& b)
{
    for (int i = 0; i < kStoredCellCount; ++i) {
        if (!sameCell(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace wq
