#pragma once

#include "context/AppContext.h"
#include "formats/gpi/GpiExportChoices.h"
#include "formats/gpi/GpiPoi.h"

#include <QStringList>
#include <bitset>
#include <vector>

namespace wq {

// The points of the waypoints selected for output, in store order, each with the name the store
// knows its waypoint by.
struct SelectedPois {
    std::vector<GpiPoi> pois;
    QStringList storeNames;
};

// A waypoint as the user edited it: the name without the "#" of a name that reads as a number
// and without a speed suffix; the description as the comment, or its first line when it has
// several, and then whole as the description; both street lines in one; the link only when it
// is a web address. No alert yet: see setAlert.
GpiPoi poiOf(const WaypointRecord& waypoint, QChar decimalSymbol);

// A waypoint's alert as entered: the proximity in metres, the speed in the unit the user names
// when the file is written.
struct AlertFigures {
    double proximity = 0;
    double speed = 0;

    // Whether either gives an alert once clamped to what the file holds.
    bool any() const;
};
AlertFigures alertFiguresOf(const WaypointRecord& waypoint, QChar decimalSymbol);

// The point's alert from the figures (the speed converted from the chosen unit), both clamped to
// what the file holds; none when alerts are not written.
void setAlert(GpiPoi& poi, const AlertFigures& figures, const GpiExportChoices& choices);

// Each waypoint selected for output as poiOf makes it, with its alert.
SelectedPois selectedPois(const AppContext& app, const GpiExportChoices& choices);

// Whether any waypoint selected for output has a proximity or a speed to alert with.
bool anySelectedAlert(const AppContext& app);

// Every text of a point, as the file holds them.
std::vector<const QString*> textsOf(const GpiPoi& poi);

// The characters of the texts that go into one file.
class TextCharacters {
public:
    void add(QStringView text);
    void add(const GpiPoi& poi);
    // The first of kSingleByteCodePages that holds them all, otherwise UTF-8.
    quint16 automaticCodePage() const;

private:
    std::bitset<0x10000> seen_;
    bool anyBeyondAscii_ = false;
};

} // namespace wq
