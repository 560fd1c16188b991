/*
 * Turns a drawing made of letters into a palette bitmap, once, on first use. The colour table
 * serves twice: its colours become the palette in table order, and a letter's position in it
 * becomes the pixel value.
 */
#include "formats/gpi/GpiBitmap.h"

#include <array>
#include <string_view>

namespace wq {

namespace {

struct PaletteColour {
    char key;
    quint32 colour;
};

constexpr std::array<PaletteColour, 5> kColours = {{
    {'.', GpiBitmap::kMagenta}, // transparent
    {'o', 0x8E2A1F},            // outline
    {'h', 0xF0553F},            // lit side
    {'r', 0xC0392B},            // shaded side
    {'w', 0xFFFFFF},            // the hole in the pin
}};

// Rows must all be equally long, since the width is taken from the first one. A letter missing
// from the colour table would add no pixel and shift all that follow.
constexpr std::array<std::string_view, 24> kPin = {
    "......oooooo......",
    "....oohhhhhhoo....",
    "...ohhhhhhhhhro...",
    "..ohhhhhhhhhhrro..",
    ".ohhhhhwwwwhhrrro.",
    ".ohhhhwwwwwwhrrro.",
    "ohhhhwwwwwwwwrrrro",
    "ohhhhwwwwwwwwrrrro",
    "ohhhhwwwwwwwwrrrro",
    "ohhhhwwwwwwwwrrrro",
    ".ohhhhwwwwwwrrrro.",
    ".ohhhhhwwwwrrrrro.",
    "..ohhhhhhrrrrrro..",
    "..ohhhhhrrrrrrro..",
    "...ohhhhrrrrrro...",
    "...ohhhhrrrrrro...",
    "....ohhhrrrrro....",
    "....ohhhrrrrro....",
    ".....ohhrrrro.....",
    ".....ohhrrrro.....",
    "......ohrrro......",
    "......ohrrro......",
    ".......orro.......",
    "........oo........",
};

GpiBitmap drawnPin()
{
    GpiBitmap icon;
    icon.height = int(kPin.size());
    icon.width = int(kPin.front().size());
    for (const PaletteColour& c : kColours)
        icon.palette.push_back(c.colour);
    for (std::string_view row : kPin) {
        for (char key : row) {
            for (std::size_t i = 0; i < kColours.size(); ++i) {
                // 'h' stands third in the table, so it is stored as 2.
                if (kColours[i].key == key)
                    icon.pixels.push_back(uchar(i));
            }
        }
    }
    return icon;
}

} // namespace

const GpiBitmap& builtInGpiIcon()
{
    // Built under the language's guarantee of one initialisation, even with several threads
    // calling.
    static const GpiBitmap icon = drawnPin();
    return icon;
}

} // namespace wq
