#pragma once

#include <QString>

namespace wq {

// One point of interest as a .gpi file holds it, its texts not yet encoded.
struct GpiPoi {
    qint32 latitude = 0; // semicircles
    qint32 longitude = 0;
    QString name;
    QString comment;
    // The longer text shown on the unit's details page; empty when the file has none.
    QString description;

    QString street;
    QString houseNumber;
    QString city;
    QString state;
    QString country;
    QString postalCode;

    QString phone;
    QString phone2;
    QString fax;
    QString email;
    QString web;

    quint16 proximity = 0; // metres; 0 for none
    quint16 speed = 0;     // hundredths of a metre per second; 0 for none

    // The point's category, by its place among the file's categories.
    quint16 category = 0;

    bool hasAlert() const { return proximity != 0 || speed != 0; }
};

} // namespace wq
