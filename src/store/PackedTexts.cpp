/*
 * Gathers views of the texts that a record alone owns, has them copied in one go, and then points
 * the fields at the copies.
 */
#include "store/PackedTexts.h"

#include <array>
#include <iterator>

namespace wq {

namespace {

QString* textIn(QVariant& value)
{
    return value.typeId() == QMetaType::QString ? static_cast<QString*>(value.data()) : nullptr;
}

} // namespace

void packTexts(WaypointRecord& r, TextBlocks& blocks)
{
    QString* const texts[] = {
        &r.Name, &r.Description, &r.Symbol, &r.StreetAddress1, &r.StreetAddress2, &r.City,
        &r.State, &r.Country, &r.PostalCode, &r.Phone, &r.Phone2, &r.Fax, &r.Email, &r.Link,
        textIn(r.Latitude), textIn(r.Longitude), textIn(r.Elevation), textIn(r.Proximity),
        textIn(r.Speed),
    };
    std::array<QStringView, std::size(texts)> ownTexts;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // A literal or a shared text is not detached, so its view stays null, which marks the
        // field to leave alone.
        if (texts[i] && texts[i]->isDetached())
            ownTexts[i] = *texts[i];
    }
    std::array<QString, std::size(texts)> copies = blocks.copy(ownTexts);
    // Assigning frees the old texts that the views point into, so it waits until the copies are
    // made.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (!ownTexts[i].isNull())
            *texts[i] = std::move(copies[i]);
    }
}

} // namespace wq
