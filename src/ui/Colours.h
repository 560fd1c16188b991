#pragma once

#include <QColor>

namespace wq {

// Colours are kept as &HBBGGRR numbers (blue in the high byte), as the records hold them.
inline QColor colourFromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline qint32 bgrFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

inline constexpr qint32 kBoxBackground = 0xE0E0E0;   // light grey
inline constexpr qint32 kBoxText = 0xFF00FF;         // magenta
inline constexpr qint32 kMissingLinkBackground = 0xC0FFFF; // light yellow
inline constexpr qint32 kDescriptionPanel = 0x404040;
inline constexpr qint32 kFileChangedColour = 0xFF;   // red
inline constexpr qint32 kFileSavedColour = 0x80FF;   // orange

} // namespace wq
