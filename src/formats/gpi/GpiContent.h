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

// Each waypoint as the user edited it: the name without the "#" of a name that reads as a
// number and without a speed suffix; the description as the comment, or its first line when it
// has several, and then whole as the description; both street lines in one; the link only when
// it is a web address; the alert (proximity in metres, speed from the chosen unit) only when
// alerts are written, both clamped to what the file holds.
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
