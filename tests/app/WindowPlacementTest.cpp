#include "app/WindowPlacement.h"
#include "context/Settings.h"

#include <gtest/gtest.h>

namespace wq {

TEST(WindowPlacement, KeptAsTextAndUnusableTextGivesNothing)
{
    MemorySettingsStorage storage;
    EXPECT_EQ(loadWindowPlacement(storage), std::nullopt);
    const WindowPlacement placement{QRect(-1200, 40, 993, 725), true, 500};
    storeWindowPlacement(storage, placement);
    EXPECT_EQ(storage.read(kWindowSection, "Left"), "-1200");
    EXPECT_EQ(storage.read(kWindowSection, "Maximised"), "True");
    EXPECT_EQ(storage.read(kWindowSection, "EditorWidth"), "500");
    EXPECT_EQ(loadWindowPlacement(storage), placement);

    // A splitter place that cannot be used leaves the splitter where it starts.
    for (const char* width : {"narrow", "0", ""}) {
        storage.write(kWindowSection, "EditorWidth", width);
        EXPECT_EQ(loadWindowPlacement(storage), (WindowPlacement{placement.geometry, true, {}})) << width;
    }
    for (const char* width : {"wide", "0", ""}) {
        storage.write(kWindowSection, "Width", width);
        EXPECT_EQ(loadWindowPlacement(storage), std::nullopt) << width;
    }

    // Another window keeps its place in a section of its own.
    storeWindowPlacement(storage, WindowPlacement{QRect(5, 6, 700, 500), false}, "Map");
    EXPECT_EQ(storage.read("Map", "Width"), "700");
    EXPECT_EQ(loadWindowPlacement(storage, "Map"), (WindowPlacement{QRect(5, 6, 700, 500), false}));
    EXPECT_EQ(loadWindowPlacement(storage), std::nullopt);
}

TEST(WindowPlacement, ClampedSoThatWindowAndFrameLieOnTheScreensFreeArea)
{
    const QMargins frame(2, 30, 2, 2);
    const QRect available(0, 24, 1920, 1056); // under a panel
    const struct {
        QRect wanted;
        QRect expected;
    } cases[] = {
        {QRect(100, 200, 993, 725), QRect(100, 200, 993, 725)},    // on the screen: as it was
        {QRect(1800, 900, 993, 725), QRect(925, 353, 993, 725)},   // past the bottom right
        {QRect(-3000, 0, 993, 725), QRect(2, 54, 993, 725)},       // on a screen that is gone; above the panel
        {QRect(10, 10, 4000, 3000), QRect(2, 54, 1916, 1024)},     // larger than the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampedGeometry(c.wanted, frame, available), c.expected) << c.wanted.x() << "," << c.wanted.y();
        EXPECT_TRUE(available.contains(c.expected.marginsAdded(frame)));
    }
}

} // namespace wq
