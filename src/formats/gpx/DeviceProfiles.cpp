/*
 * Adapts a waypoint's fields to the GPS unit a GPX file is written for and reverses the field
 * changes when such a file is read. Everything here is a free function without shared state,
 * steered by a signed device code that selects a switch case. On writing, fields are exchanged
 * first, then the name is padded and the description kept off page 1; on reading,
 * undoDeviceChanges reverses the exchanges and removes fillers in one call. A change to a writing
 * case therefore needs the matching change in the undo case of the same code.
 */
#include "formats/gpx/DeviceProfiles.h"

#include "text/TextHelpers.h"

#include <cstdlib>

namespace wq {

QString deviceLongName(qint16 code)
{
    switch (code) {
    case 0: return QStringLiteral("Plain Vanilla");
    case 1: return QStringLiteral("StreetPilot/Zümo (US/UK)");
    case -1: return QStringLiteral("StreetPilot/Zümo (Europe)");
    case 2: return QStringLiteral("Nüvi 3xx (US/UK)");
    case -2: return QStringLiteral("Nüvi 3xx (Europe)");
    case 3: return QStringLiteral("Nüvi 6xx(Legacy)");
    case 4:
    case -4: return QStringLiteral("Nüvi 2xx (Legacy)");
    case 5: return QStringLiteral("Nüvi 6xx (US/UK)");
    case -5: return QStringLiteral("Nüvi 6xx (Europe)");
    case 6: return QStringLiteral("Nüvi 2xx (US/UK)");
    case -6: return QStringLiteral("Nüvi 2xx (Europe)");
    // The reader assigns this code itself when the metadata link carries the old contact address
    // and no device code has been read.
    case -9999: return QStringLiteral("Wayquill < V1.1.0");
    default: return QStringLiteral("unrecognised!");
    }
}

QString deviceShortName(qint16 code)
{
    // Both signs lose their region here, while other codes keep it: -6 still gives "Nüvi 2xx
    // (Europe)".
    if (std::abs(code) == 5)
        return QStringLiteral("Nüvi 6xx");
    return deviceLongName(code);
}

bool isWrittenDeviceCode(qint16 code)
{
    // The code is promoted to int before abs, so even -32768 has a valid magnitude. Families 3 and
    // 4 can be read but are not written.
    switch (std::abs(code)) {
    case 0: case 1: case 2: case 5: case 6: return true;
    default: return false;
    }
}

void exchangeFieldsForDevice(WaypointRecord& r, qint16 code)
{
    switch (code) {
    case 1: case 5: case 6:
        SwapStrings(r.Country, r.PostalCode);
        break;
    case -1: case -5: case -6:
        SwapStrings(r.Country, r.State);
        break;
    case 2:
        // The two swaps rotate three fields. Country=C, PostalCode=P, State=S becomes Country=P,
        // PostalCode=C, then Country=S, State=P.
        SwapStrings(r.Country, r.PostalCode);
        SwapStrings(r.Country, r.State);
        SwapStrings(r.Description, r.Email);
        break;
    case -2:
        SwapStrings(r.Country, r.State);
        SwapStrings(r.Description, r.Email);
        break;
    default:
        break;
    }
}

namespace {

bool lengthNeedsPadding(qsizetype length, qint16 code)
{
    switch (std::abs(code)) {
    case 1: case 5:
        // Matches 3, 7, 11 and so on up to 31.
        return length >= 3 && length <= 31 && length % 4 == 3;
    case 6:
        return length >= 3 && length <= 31 && length % 2 == 1;
    default:
        return false;
    }
}

bool hasAddressOrPhone(const WaypointRecord& r)
{
    // Email counts as well, so a record with only an e-mail address takes the first branch of
    // keepDescriptionOffFirstPage.
    for (const QString* field : {&r.StreetAddress1, &r.StreetAddress2, &r.City, &r.State, &r.Country,
                                 &r.PostalCode, &r.Phone, &r.Phone2, &r.Fax, &r.Email}) {
        if (!field->isEmpty())
            return true;
    }
    return false;
}

bool linksPlaceholder(qint16 code)
{
    return std::abs(code) == 1 || std::abs(code) == 6;
}

void clearFiller(QString& field, const QString& filler)
{
    // The default filler is recognised besides the configured one, so files written under either
    // setting are cleaned.
    if (field == QLatin1String("-->") || field == filler)
        field.clear();
}

void dropPlaceholderLink(QString& link, const QString& placeholderPath)
{
    if (link.compare(placeholderPath, Qt::CaseInsensitive) == 0)
        link.clear();
}

void cutDots(QString& email)
{
    const qsizetype at = email.indexOf(QLatin1String(". . . . . "), 0, Qt::CaseInsensitive);
    if (at >= 0)
        email.truncate(at);
}

} // namespace

void padNameForDevice(QString& name, qint16 code, const DeviceWriteOptions& options)
{
    if (!options.padWayPointNames || !lengthNeedsPadding(name.size(), code))
        return;
    // Either branch changes the length by one, which takes it out of the matched set: 7 becomes 6
    // or 8.
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    else
        name += QLatin1Char('.');
}

bool keepDescriptionOffFirstPage(WaypointRecord& r, qint16 code, const DeviceWriteOptions& options)
{
    const int family = std::abs(code);
    if ((family != 1 && family != 5 && family != 6) || r.Description.isEmpty())
        return false;
    const QString fourDots = kDeviceDots.repeated(4);
    if (hasAddressOrPhone(r)) {
        // A link the record already has is kept; only an empty one receives the placeholder.
        if (linksPlaceholder(code) && r.Link.isEmpty())
            r.Link = options.placeholderImagePath;
        if (family == 5)
            r.Email += fourDots;
        return false;
    }
    if (options.descriptionOnPage2) {
        // This must follow the field exchange, which would otherwise move the filler to Country
        // for positive codes.
        r.PostalCode = options.filler;
        if (linksPlaceholder(code) && r.Link.isEmpty())
            r.Link = options.placeholderImagePath;
        // Plain assignment loses nothing, because hasAddressOrPhone has just shown Email to be
        // empty.
        if (family == 5)
            r.Email = fourDots;
        return false;
    }
    return true;
}

QString descriptionCautionText(const QString& preparedName)
{
    return QStringLiteral("Caution-You have a Waypoint (") + preparedName
           + QStringLiteral(") that\r\n"
                            "contains a description and no address\r\n"
                            "Since the 'Force Description to Page 2' option is not enabled,\r\n"
                            "this will probably be displayed on Page 1 instead.\r\n\r\n"
                            "There may be others, but no further warnings will be given.");
}

bool undoDeviceChanges(WaypointRecord& r, qint16 inputDevice, const DeviceUndoOptions& options)
{
    switch (inputDevice) {
    case 0:
        break;
    case 1: case 6:
        // The filler was written after the exchange, so it has to go before the swap; otherwise it
        // would end up in Country.
        clearFiller(r.PostalCode, options.filler);
        SwapStrings(r.PostalCode, r.Country);
        dropPlaceholderLink(r.Link, options.placeholderImagePath);
        break;
    case -1: case -6:
        clearFiller(r.PostalCode, options.filler);
        SwapStrings(r.State, r.Country);
        dropPlaceholderLink(r.Link, options.placeholderImagePath);
        break;
    case 2: case 4:
        // Reverses the rotation: Country=S, PostalCode=C, State=P becomes Country=C, PostalCode=S,
        // then PostalCode=P, State=S.
        SwapStrings(r.Country, r.PostalCode);
        SwapStrings(r.PostalCode, r.State);
        SwapStrings(r.Description, r.Email);
        break;
    case -2: case -4:
        SwapStrings(r.State, r.Country);
        SwapStrings(r.Description, r.Email);
        break;
    case 5:
        cutDots(r.Email);
        clearFiller(r.PostalCode, options.filler);
        SwapStrings(r.PostalCode, r.Country);
        break;
    case -5:
        cutDots(r.Email);
        clearFiller(r.PostalCode, options.filler);
        SwapStrings(r.State, r.Country);
        break;
    case 3:
        cutDots(r.Email);
        SwapStrings(r.Country, r.PostalCode);
        SwapStrings(r.PostalCode, r.State);
        break;
    case -9999:
        clearFiller(r.Country, options.filler);
        dropPlaceholderLink(r.Link, options.placeholderImagePath);
        break;
    // The record stays as read. Code -3 also lands here, since family 3 has only a positive form.
    default:
        return true;
    }
    return false;
}

bool undoCutsDots(qint16 inputDevice)
{
    // Must list exactly the codes whose undo case calls cutDots, because the reader uses it to
    // decide whether a trailing blank marks the file as changed.
    return inputDevice == 5 || inputDevice == -5 || inputDevice == 3;
}

QString laterVersionCautionText()
{
    return QStringLiteral("Check the <desc>TargetDevice</desc> statement.\r\n\r\n"
                          "This file was created by a later version of Wayquill Editor,\r\n"
                          "or the file has been manually (& incorrectly?) edited");
}

} // namespace wq
