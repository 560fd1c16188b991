#include "ui/ScreenFit.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(ScreenFitTest, TheFrameIsCentredOnTheFreeAreaAndNeverBeyondItsTopLeft)
{
    struct Case {
        QRect available;
        QMargins frame;
        QRect window;
    };
    const QSize wanted(993, 725);
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), QMargins(), QRect(463, 177, 993, 725)},
        // A title bar of 30 on a 1024 x 700 screen: the window gives up height, not its title.
        {QRect(0, 0, 1024, 700), QMargins(1, 30, 1, 1), QRect(15, 30, 993, 669)},
        // The second screen of two, below a panel.
        {QRect(1920, 24, 800, 476), QMargins(), QRect(1920, 24, 800, 476)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedGeometry(wanted, c.frame, c.available), c.window) << c.available.width();
}

} // namespace
} // namespace wq
