/*
 * Pins down the functions that turn map state into figures and text: the scale bar, the placing of
 * names, the graticule, the window title and the status lines. Each test passes literal values and
 * compares the result, so no window or tile is involved. The tables stream their input into the
 * failure message, which tells which row broke. Only the title test carries state along, as it
 * changes one DocumentState step by step.
 */
#include "map/Graticule.h"
#include "map/LabelPlacement.h"
#include "map/MapTexts.h"
#include "map/ScaleBar.h"
#include "context/DocumentState.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(ScaleBar, LongestRoundDistanceThatFitsInTheUnitsOfTheMeasuringMode)
{
    struct Case {
        double metresPerPixel;
        bool metric;
        QString label;
        double pixels;
    };
    // The bar may take 120 pixels. At 12 metres per pixel that spans 1440 m, so 1 km fits and 2 km
    // does not. At 10 it spans 1200 m, less than a mile, so the label stays in feet; at 14 it
    // spans 1680 m and changes to miles.
    const Case cases[] = {
        {1.0, true, "100 m", 100},
        {0.5, true, "50 m", 100},
        {12.0, true, "1 km", 1000 / 12.0},
        {30.0, true, "2 km", 2000 / 30.0},
        {40000.0, true, "2000 km", 50},
        {0.3, true, "20 m", 20 / 0.3},
        {1.0, false, "200 ft", 200 * 0.3048},
        {10.0, false, "2000 ft", 2000 * 0.3048 / 10},
        {14.0, false, "1 mi", 1609.344 / 14},
        {100.0, false, "5 mi", 5 * 1609.344 / 100},
    };
    for (const Case& c : cases) {
        const ScaleBar bar = scaleBar(c.metresPerPixel, c.metric, 120);
        EXPECT_EQ(bar.label, c.label) << c.metresPerPixel;
        EXPECT_NEAR(bar.pixels, c.pixels, 1e-9) << c.metresPerPixel;
        EXPECT_LE(bar.pixels, 120);
    }
    // Without a usable scale the result is a default ScaleBar, not a division by zero.
    EXPECT_EQ(scaleBar(0, true, 120), ScaleBar{});
}

TEST(LabelPlacement, ANameTakesItsFirstPlaceThatOverlapsNoNamePlacedBeforeIt)
{
    using Places = std::vector<QRectF>;
    using Chosen = std::vector<std::optional<std::size_t>>;
    const QRectF current(100, 100, 80, 14);
    const Places belowIt{QRectF(100, 108, 90, 14), QRectF(0, 108, 90, 14)};     // right: over `current`
    const Places beside{QRectF(181, 100, 40, 14), QRectF(0, 100, 40, 14)};       // right: touching nothing
    // The second place overlaps `belowIt` only where that name ended up, in its second place: y
    // 108 to 109, x 40 to 90.
    const Places boxedIn{QRectF(100, 95, 60, 14), QRectF(40, 95, 60, 14)};       // over `current` and `belowIt`
    const Places nowhere{QRectF(100, 90, 60, 14)};                               // its only place is taken
    // Each result is an index into that name's own list of places, and nullopt leaves the name
    // out.
    EXPECT_EQ(placeLabels({{current}, belowIt, beside, boxedIn, nowhere}), (Chosen{0, 1, 0, std::nullopt, std::nullopt}));
    // Order is priority: placed first, `belowIt` gets its right-hand place and `current` loses its
    // only one.
    EXPECT_EQ(placeLabels({belowIt, {current}}), (Chosen{0, std::nullopt}));
    EXPECT_TRUE(placeLabels({}).empty());
}

TEST(Graticule, StepsAndLabels)
{
    struct Step {
        double pixelsPerDegree;
        double step;
    };
    for (const Step& c : {Step{256.0 / 360, 90}, Step{2048.0 / 360, 30}, Step{16384.0 / 360, 2},
                          Step{65536.0 / 360, 0.5}, Step{2.0 * 67108864 / 360, 0.0005}}) {
        EXPECT_DOUBLE_EQ(graticuleStep(c.pixelsPerDegree, 90), c.step) << c.pixelsPerDegree;
    }
    struct Label {
        double degrees;
        double step;
        bool latitude;
        QString text;
    };
    // The step sets the decimals: 0.5 gives one, 0.05 two, 10 none. Zero and 180 carry no letter,
    // and 1e-12 counts as zero once rounded.
    for (const Label& c : {Label{51.5, 0.5, true, "51,5°N"}, Label{-33.25, 0.05, true, "33,25°S"},
                           Label{0, 10, true, "0°"}, Label{-120, 30, false, "120°W"}, Label{180, 45, false, "180°"},
                           Label{-180, 45, false, "180°"}, Label{1e-12, 0.1, false, "0,0°"},
                           Label{7, 1, false, "7°E"}}) {
        EXPECT_EQ(graticuleLabel(c.degrees, c.step, c.latitude, QLatin1Char(',')), c.text) << c.degrees;
    }
}

TEST(MapTexts, TitleAndStatusLine)
{
    DocumentState document;
    EXPECT_EQ(mapWindowTitle(document), "Map - No file open");
    document.FileName = kNewDocumentMarker;
    EXPECT_EQ(mapWindowTitle(document), "Map - (File Un-named)");
    document.FileName = "/home/ann/trips/Alps 2024.gpx";
    EXPECT_EQ(mapWindowTitle(document), "Map - Alps 2024.gpx");
    EXPECT_EQ(pointerText(GeoPosition{47.2654321, -11.4}, QLatin1Char(',')), "Latitude 47,265432   Longitude -11,400000");
    EXPECT_EQ(tileProblemText("Connection refused"), "Map tiles unavailable: Connection refused");
    // 3245728 bytes are 3.095 units of 1024 * 1024, hence 3.1; units of a million would give 3.2.
    EXPECT_EQ(tileCacheClearedText(3 * 1024 * 1024 + 100000, QLatin1Char('.')), "Tile cache cleared: 3.1 MB freed.");
}

} // namespace
} // namespace wq
