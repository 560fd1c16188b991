/*
 * Turns the selected waypoints of the store into points ready for writing, and finds a code page
 * for their texts. poiOf fills position and texts, and setAlert adds the alert figures separately,
 * so they can be set again under other choices without rebuilding the point. TextCharacters
 * gathers the characters of any number of texts first and is asked for the page afterwards.
 */
#include "formats/gpi/GpiContent.h"

#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiFormat.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace wq {

namespace {

// Hundredths of a metre per second in one unit of speed.
double hundredthsPerSecond(SpeedUnit unit)
{
    // 90 km/h times 27.78 is 2500, that is 25 m/s. Any unit but kilometres per hour counts as
    // miles, of 160934.4 hundredths of a metre.
    return unit == SpeedUnit::KilometresPerHour ? 100000.0 / 3600.0 : 160934.4 / 3600.0;
}

// A numeric field as a number: the editor and the readers keep text in the locale's form, a
// reader may keep a number.
double numberOf(const QVariant& field, QChar decimalSymbol)
{
    if (field.typeId() == QMetaType::QString)
        return leadingNumber(ToPointDecimal(field.toString(), decimalSymbol));
    return field.toDouble();
}

quint16 sixteenBits(double value)
{
    if (!(value > 0)) // NaN too
        return 0;
    // Limited before the cast, because converting a double outside the target's range is
    // undefined: 70000 becomes 65535. Values below 0.5 round to 0.
    return quint16(std::min(std::round(value), double(std::numeric_limits<quint16>::max())));
}

QString shownName(const QString& name)
{
    // Drops one leading "#", so "#Home" becomes "Home"; a name that is just "#" stays, so it does
    // not become empty.
    return name.size() > 1 && name.startsWith(u'#') ? name.sliced(1) : name;
}

QString joinedStreet(const WaypointRecord& w)
{
    // With one part empty, joining them plainly gives the other without a stray comma.
    if (w.StreetAddress1.isEmpty() || w.StreetAddress2.isEmpty())
        return w.StreetAddress1 + w.StreetAddress2;
    return w.StreetAddress1 + QStringLiteral(", ") + w.StreetAddress2;
}

void placeDescription(const QString& stored, GpiPoi& poi)
{
    // Trimming first removes leading line breaks, so the first line is not empty unless the whole
    // text is. "Cafe" alone fills only the comment; "Cafe", a line break and "Open daily" give the
    // comment "Cafe" and the full text as description.
    const QString text = stored.trimmed();
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    const qsizetype end = text.indexOf(lineBreak);
    if (end < 0) {
        poi.comment = text;
        return;
    }
    poi.comment = text.first(end).trimmed();
    poi.description = text;
}

} // namespace

GpiPoi poiOf(const WaypointRecord& w, QChar decimalSymbol)
{
    GpiPoi poi;
    poi.latitude = gpi::semicirclesOf(numberOf(w.Latitude, decimalSymbol));
    poi.longitude = gpi::semicirclesOf(numberOf(w.Longitude, decimalSymbol));
    poi.name = shownName(w.Name);
    placeDescription(w.Description, poi);
    poi.street = joinedStreet(w);
    poi.city = w.City;
    poi.state = w.State;
    poi.country = w.Country;
    poi.postalCode = w.PostalCode;
    poi.phone = w.Phone;
    poi.phone2 = w.Phone2;
    poi.fax = w.Fax;
    poi.email = w.Email;
    if (isWebAddress(w.Link))
        poi.web = w.Link;
    return poi;
}

bool AlertFigures::any() const
{
    // Figures that are negative, not a number or round to 0 do not count.
    return sixteenBits(proximity) != 0 || sixteenBits(speed) != 0;
}

AlertFigures alertFiguresOf(const WaypointRecord& w, QChar decimalSymbol)
{
    return AlertFigures{numberOf(w.Proximity, decimalSymbol), numberOf(w.Speed, decimalSymbol)};
}

void setAlert(GpiPoi& poi, const AlertFigures& figures, const GpiExportChoices& choices)
{
    if (!choices.writeAlerts) {
        poi.proximity = 0;
        poi.speed = 0;
        return;
    }
    poi.proximity = sixteenBits(figures.proximity);
    // Converted before rounding, to keep the precision: 50 km/h gives 1388.9, stored as 1389.
    poi.speed = sixteenBits(figures.speed * hundredthsPerSecond(choices.speedUnit));
}

SelectedPois selectedPois(const AppContext& app, const GpiExportChoices& choices)
{
    SelectedPois selected;
    selected.pois.reserve(std::size_t(app.store.count()));
    app.store.forEach([&](const WaypointRecord& w) {
        if (!w.Selected)
            return;
        GpiPoi& poi = selected.pois.emplace_back(poiOf(w, app.decimalSymbol));
        setAlert(poi, alertFiguresOf(w, app.decimalSymbol), choices);
        // Runs parallel to `pois`, entry for entry, and keeps the name as stored, with any leading
        // "#".
        selected.storeNames << w.Name;
    });
    return selected;
}

bool anySelectedAlert(const AppContext& app)
{
    bool any = false;
    app.store.forEach([&](const WaypointRecord& w) {
        any = any || (w.Selected && alertFiguresOf(w, app.decimalSymbol).any());
    });
    return any;
}

std::vector<const QString*> textsOf(const GpiPoi& poi)
{
    // The pointers lead into `poi` and hold only as long as it does. A text left out here would
    // not count in the choice of code page.
    return {&poi.name,       &poi.comment, &poi.description, &poi.street, &poi.houseNumber,
            &poi.city,       &poi.state,   &poi.country,     &poi.postalCode, &poi.phone,
            &poi.phone2,     &poi.fax,     &poi.email,       &poi.web};
}

void TextCharacters::add(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            // Surrogate halves are recorded one by one; no single-byte page has them, so a
            // character beyond U+FFFF leads to UTF-8.
            seen_.set(c.unicode());
            anyBeyondAscii_ = true;
        }
    }
}

void TextCharacters::add(const GpiPoi& poi)
{
    for (const QString* text : textsOf(poi))
        add(*text);
}

quint16 TextCharacters::automaticCodePage() const
{
    if (!anyBeyondAscii_)
        return kSingleByteCodePages.front();
    QString distinct;
    // The counter is wider than 16 bits so that it can reach the end value.
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (seen_.test(c))
            distinct += QChar(char16_t(c));
    }
    // The first page holding everything wins: "é" alone gives 1252, "é" with "ł" gives 1250, and
    // "é" with Cyrillic letters fits none and falls to UTF-8.
    for (quint16 number : kSingleByteCodePages) {
        const std::optional<GpiCodePage> page = GpiCodePage::forNumber(number);
        if (page && page->holds(distinct))
            return number;
    }
    return kUtf8CodePage;
}

} // namespace wq
