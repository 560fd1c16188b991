/*
 * Holds the symbol names as one text and serves them in two ways: as a list in display order, and
 * as a case-insensitive lookup built from that list. Both come from the same text, so a name added
 * there appears in both.
 */
#include "context/Symbols.h"

#include "text/TextHash.h"

namespace wq {

namespace {

// Every name ends with "|", the last one too.
const QString kSymbolText = QStringLiteral(
    "Waypoint|Geocache|Geocache Found|Restroom|Telephone|Trail Head|Residence|Gas Station|"
    "Bike Trail|Car Repair|Car|Car Rental|Fitness Center|Lodging|Picnic Area|Bank|Post Office|"
    "Medical Facility|Flag , Blue|Flag , Green|Flag , Red|Shopping Center|Skiing Area|Bridge|"
    "Amusement Park|Department Store|Live Theater|Pin , Blue|Pin , Green|Pin , Red|Restaurant|"
    "Shower|Swimming Area|Bowling|Ball Park|Golf Course|Block , Blue|Block , Green|Block , Red|"
    "Skull and Crossbones|Boat Ramp|Dam|Stadium|Zoo|Information|Truck Stop|Scales|Toll Booth|"
    "RV Park|Parking Area|Parachute Area|Glider Area|Ultralight Area|Airport|City (Large)|"
    "City (Medium)|City (Small)|Crossing|Building|Campground|Church|Danger Area|Bar|"
    "Movie Theater|Oil Field|Fast Food|Cemetery|Mine|Drinking Water|Fishing Area|Hunting Area|"
    "Museum|Tunnel|Pharmacy|Pizza|Scenic Area|School|Summit|Park|Forest|Short Tower|Tall Tower|"
    "Anchor|Man Overboard|Shipwreck|");

} // namespace

// Cuts the text at each bar. What follows the last bar is not returned, so a name without its
// closing "|" would be lost.
QStringList symbolNames()
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype bar = kSymbolText.indexOf(QLatin1Char('|')); bar >= 0;
         bar = kSymbolText.indexOf(QLatin1Char('|'), start)) {
        names << kSymbolText.mid(start, bar - start);
        // The next name starts after the bar; without the step the same bar would be found again
        // and the loop would not end.
        start = bar + 1;
    }
    return names;
}

// The folded name is the key and the listed spelling the value.
KnownSymbols::KnownSymbols()
{
    for (const QString& name : symbolNames())
        listedByFolded_.insert(name.toCaseFolded(), name);
    clearVectorUpperHalves();
}

// The name is folded just as the keys were, so "gas station" gives "Gas Station". Spaces count:
// "Flag, Blue" does not match "Flag , Blue".
std::optional<QString> KnownSymbols::find(const QString& name) const
{
    const auto it = listedByFolded_.constFind(name.toCaseFolded());
    clearVectorUpperHalves();
    if (it == listedByFolded_.cend())
        return std::nullopt;
    return *it;
}

} // namespace wq
