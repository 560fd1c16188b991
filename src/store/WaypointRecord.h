#pragma once

#include <QString>
#include <QVariant>

namespace wq {

// Tree-node colours, as &HBBGGRR.
inline constexpr qint32 kColourBlue = 0xFF0000;
inline constexpr qint32 kColourRed = 0xFF;
inline constexpr qint32 kColourGrey = 0x808080;

inline const QString kDefaultSymbol = QStringLiteral("Information");

// One waypoint, in the form the store keeps it too. Latitude, longitude, elevation, proximity and
// speed are variants: the editor and the readers keep them as text in the locale's number format,
// a reader may keep a number. The store keeps records as they are, their texts as texts rather
// than in variant cells: a record is then a quarter smaller, and building, reading and comparing
// one converts nothing.
struct WaypointRecord {
    QVariant Latitude = QStringLiteral("0.000000");
    QVariant Longitude = QStringLiteral("0.000000");
    QVariant Elevation = QStringLiteral("0.00");
    QString Name;
    qint32 NodeColour = kColourRed;
    bool Selected = true;
    QString Description;
    QString Symbol = kDefaultSymbol;
    QString StreetAddress1;
    QString StreetAddress2;
    QString City;
    QString State;
    QString Country;
    QString PostalCode;
    QString Phone;
    QString Phone2;
    QString Fax;
    QString Email;
    QVariant Proximity = QStringLiteral("0.0");
    QVariant Speed = QStringLiteral("0");
    QString Link;

    bool operator==(const WaypointRecord&) const = default;
};

// A new waypoint's record with its zero numbers in the locale's form, as the editor keeps them,
// so that showing and leaving a waypoint nobody edited changes nothing.
WaypointRecord blankWaypoint(QChar decimalSymbol);

// Field by field: numbers numerically (true counts as -1), texts case-sensitively, a number
// never equals a text.
bool SameStored(const WaypointRecord& a, const WaypointRecord& b);

// The text a variant field shows: a text as is, a number in its plain form.
QString variantText(const QVariant& value);

} // namespace wq
