/*
 * Checks the editor frame on its own, with no main window and no rules attached. The first test
 * reads the state a frame has straight after construction; the second passes it a record and then
 * switches the coordinate lock, reading the widgets back after each call. Each test builds its own
 * frame, so the start texts of one cannot hide a mistake in the other.
 */
#include "ui/ClickableLabel.h"
#include "ui/Colours.h"
#include "ui/EditorFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(EditorFrameTest, BoxesByNumberWithTheirStartTextsTooltipsAndColours)
{
    EditorFrame frame;
    EXPECT_EQ(frame.title(), "Waypoint  details");
    EXPECT_EQ(frame.width(), 710);
    // The numbering has gaps: box() answers null for 5, 12 and 15, which is why the loop below
    // lists its numbers instead of counting through.
    EXPECT_EQ(frame.box(5), nullptr);
    EXPECT_EQ(frame.box(12), nullptr);
    EXPECT_EQ(frame.box(15), nullptr);
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14}) {
        // ASSERT, not EXPECT, because the next lines dereference the box.
        ASSERT_NE(frame.box(i), nullptr) << i;
        EXPECT_EQ(bgrFromColour(frame.box(i)->palette().color(QPalette::Base)), 0xE0E0E0) << i;
        EXPECT_EQ(bgrFromColour(frame.box(i)->palette().color(QPalette::Text)), 0xFF00FF) << i;
    }
    EXPECT_EQ(frame.box(3)->text(), "NO WAYPOINTS CURRENTLY DEFINED");
    EXPECT_EQ(frame.box(6)->text(), "To begin -  Please use \"File | New\" or \"File | Open\"");
    EXPECT_EQ(frame.box(0)->toolTip(), "Select U-Unlock in the \"Geo Options\"  to edit this value");
    EXPECT_EQ(frame.box(14)->toolTip(), "Units are set by POI Loader");
    EXPECT_EQ(frame.phoneBox(1)->toolTip(), "The unit will prefix this with \"Phone2\"");
    EXPECT_TRUE(frame.box(0)->isReadOnly());
    EXPECT_TRUE(frame.geoLock(0)->isChecked());
    EXPECT_TRUE(frame.symbolLock(1)->isChecked());
    EXPECT_FALSE(frame.symbolList()->isEnabled());
    EXPECT_EQ(frame.symbolList()->count(), 85);
    EXPECT_EQ(frame.symbolList()->currentText(), "Information");
    EXPECT_TRUE(frame.descriptionPanel()->isHidden());
    EXPECT_EQ(frame.descriptionPanel()->x(), 173);
    EXPECT_TRUE(frame.fileNameLabel()->isHidden());
}

TEST(EditorFrameTest, ShowsARecordAsStoredAndSwitchesTheCoordinateLock)
{
    EditorFrame frame;
    WaypointRecord r;
    r.Name = "Harbour";
    r.Latitude = "51.500000";
    r.Speed = "30";
    r.Fax = "0123";
    r.Symbol = " Flag , Blue ";
    r.Description = "Boats";
    r.Link = "/srv/a.jpg";
    frame.showRecord(r);
    EXPECT_EQ(frame.box(3)->text(), "Harbour");
    EXPECT_EQ(frame.box(0)->text(), "51.500000");
    // Nothing in the record fills this box, yet the start text it had after construction must be
    // gone.
    EXPECT_EQ(frame.box(6)->text(), "");
    EXPECT_EQ(frame.box(14)->text(), "30");
    EXPECT_EQ(frame.box(4)->toolTip(), "/srv/a.jpg");
    EXPECT_EQ(frame.phoneBox(2)->text(), "0123");
    EXPECT_EQ(frame.descriptionBox()->toPlainText(), "Boats");
    EXPECT_EQ(frame.descriptionCaption()->text(), "Click to edit");
    // Spaces around the stored symbol are dropped before it is looked up, while the one before the
    // comma belongs to the name.
    EXPECT_EQ(frame.symbolList()->currentText(), "Flag , Blue");

    frame.setCoordinatesLocked(false);
    EXPECT_FALSE(frame.box(2)->isReadOnly());
    EXPECT_TRUE(frame.geoLock(1)->isChecked());
    EXPECT_TRUE(frame.unlockLabel()->isEnabled());
    EXPECT_FALSE(frame.lockLabel()->isEnabled());
}

} // namespace
} // namespace wq
