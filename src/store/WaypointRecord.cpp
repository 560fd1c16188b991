/*
 * Compares and formats waypoint records whose number fields may hold either a text or a number.
 * Each pair of variant fields goes through one comparison that first settles which kind the two
 * cells are, so the variants' exact types do not decide the result. Formatting turns numbers into
 * text, in the locale's form for a blank record and in a plain form for display.
 */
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
    // The types may differ here: an int 2 equals a double 2.0, as both are compared as doubles.
    if (isNumber(a) && isNumber(b))
        return numericValue(a) == numericValue(b);
    // What is left, such as a text against a number, is equal only when both variants are empty.
    return !a.isValid() && !b.isValid();
}

} // namespace

QString variantText(const QVariant& value)
{
    // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 gives
    // "0.3", not "0.30000000000000004".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

WaypointRecord blankWaypoint(QChar decimalSymbol)
{
    // The record's own zeros are the "." forms, as literals, which copying never counts: readers
    // copy the blank's zeros into every record they make.
    WaypointRecord r;
    if (decimalSymbol == u'.')
        return r;
    r.Latitude = formatCoordinate(0, decimalSymbol);
    r.Longitude = formatCoordinate(0, decimalSymbol);
    r.Elevation = formatElevation(0, decimalSymbol);
    r.Proximity = formatProximity(0, decimalSymbol);
    r.Speed = formatSpeed(0, decimalSymbol);
    return r;
}

bool SameStored(const WaypointRecord& a, const WaypointRecord& b)
{
    return sameCell(a.Latitude, b.Latitude) && sameCell(a.Longitude, b.Longitude)
           && sameCell(a.Elevation, b.Elevation) && a.Name == b.Name
           && a.NodeColour == b.NodeColour && a.Selected == b.Selected
           && a.Description == b.Description && a.Symbol == b.Symbol
           && a.StreetAddress1 == b.StreetAddress1 && a.StreetAddress2 == b.StreetAddress2
           && a.City == b.City && a.State == b.State && a.Country == b.Country
           && a.PostalCode == b.PostalCode && a.Phone == b.Phone && a.Phone2 == b.Phone2
           && a.Fax == b.Fax && a.Email == b.Email && sameCell(a.Proximity, b.Proximity)
           && sameCell(a.Speed, b.Speed) && a.Link == b.Link;
}

} // namespace wq
