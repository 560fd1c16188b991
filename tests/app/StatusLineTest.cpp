/*
 * Checks the texts, colours and enabled states that the main window's status area gets from a
 * document's state and the output device number. The result is a plain value, so no window is
 * needed. Some of its fields are optional, and an empty one tells the window to leave that control
 * as it is.
 */
#include "app/StatusLine.h"
#include "context/Product.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

// The document is loaded and not read-only; tests change single fields from there.
DocumentState named(const QString& file, qint16 selected, qint16 total)
{
    DocumentState doc;
    doc.FileName = file;
    doc.Loaded = true;
    doc.SelectedCount = selected;
    doc.WaypointCount = total;
    return doc;
}

// The two plurals are chosen apart: 1 of 3 gives "1 Waypoint" but "3 waypoints".
TEST(StatusLineTest, CountsWithTheirPluralsAndTheSaveCommands)
{
    struct Case {
        qint16 selected, total;
        const char* caption;
    };
    for (const Case& c : {Case{1, 3, "1 Waypoint currently selected for output. (3 waypoints in total)."},
                          Case{1, 1, "1 Waypoint currently selected for output. (1 waypoint in total)."},
                          Case{12, 15, "12 Waypoints currently selected for output. (15 waypoints in total)."}}) {
        const StatusLook look = statusLook(named("/srv/poi/a.gpx", c.selected, c.total), 0);
        EXPECT_EQ(look.editorCaption, c.caption);
        EXPECT_TRUE(look.saveAsEnabled);
        EXPECT_EQ(look.saveEnabled, true);
    }
}

TEST(StatusLineTest, NoSelectionDisablesEverySaveAndLeavesLabelAndCaptionAlone)
{
    // The file is loaded and has a name, so it is the count of 0 that switches saving off.
    const StatusLook look = statusLook(named("/srv/poi/a.gpx", 0, 3), 0);
    EXPECT_EQ(look.editorCaption, "No Waypoints selected for output - \"Save\" options DISABLED");
    EXPECT_FALSE(look.saveAsEnabled);
    EXPECT_EQ(look.saveEnabled, false);
    EXPECT_FALSE(look.fileLabel);
    EXPECT_FALSE(look.windowCaption);
}

TEST(StatusLineTest, SaveFollowsNameAndReadOnlyOnlyWhenLoaded)
{
    // One document goes through three states: no real name, a name but read-only, then not loaded.
    // The last gives an empty optional, not false, although the read-only mark is still set.
    DocumentState doc = named(kNewDocumentMarker, 1, 1);
    EXPECT_EQ(statusLook(doc, 0).saveEnabled, false);
    doc.FileName = "/srv/poi/notes.csv";
    doc.ReadOnly = true;
    EXPECT_EQ(statusLook(doc, 0).saveEnabled, false);
    doc.Loaded = false;
    EXPECT_EQ(statusLook(doc, 0).saveEnabled, std::nullopt);
}

TEST(StatusLineTest, FileNameLabel)
{
    DocumentState unnamed = named(kNewDocumentMarker, 1, 1);
    unnamed.Changed = true;
    EXPECT_EQ(statusLook(unnamed, 0).fileLabel,
              (FileNameLabelLook{"File:(File Un-named)", "YOUR_NEWLY_CREATED_GPX has changed since it was last saved",
                                 0xFF, true, true}));

    // An empty name reads as no open file even though the document counts as loaded.
    DocumentState none = named("", 2, 2);
    EXPECT_EQ(statusLook(none, 0).fileLabel, (FileNameLabelLook{"File:No file open", "", 0x80FF, true, false}));

    // 1 + 88 + 8 + 3 characters make 100, well over the 65 that the label shows.
    const QString longPath = "/" + QString(88, 'd') + "/map.gpx" + QString(3, 'x');
    ASSERT_EQ(longPath.size(), 100);
    DocumentState readOnly = named(longPath, 1, 2);
    readOnly.ReadOnly = true;
    // The label keeps the end of the path, where the file name is; the second text has the path in
    // full with the read-only note.
    EXPECT_EQ(statusLook(readOnly, 0).fileLabel,
              (FileNameLabelLook{"File:" + longPath.right(65), longPath + " (READONLY)", 0x80FF, false, true}));
}

TEST(StatusLineTest, WindowCaptionNamesInputAndOutputDevices)
{
    DocumentState doc = named("/srv/poi/a.gpx", 1, 1);
    doc.InputDevice = -9999;
    EXPECT_EQ(statusLook(doc, -5).windowCaption,
              kProductTitle + "     Input file: Wayquill < V1.1.0     -     Output file: Nüvi 6xx series (Europe).");
    doc.InputDevice = 4;
    EXPECT_EQ(statusLook(doc, 0).windowCaption,
              kProductTitle + "     Input file: Nüvi 2xx (Legacy)     -     Output file: Plain Vanilla");
    // Numbers without a device name get a text of their own, worded differently for input and
    // output.
    doc.InputDevice = 7;
    EXPECT_EQ(statusLook(doc, 3).windowCaption,
              kProductTitle + "     Input file: unrecognised!     -     Output file unrecognised?!?");

    // For output the sign tells the region: 1 is the US/UK version of the device whose European
    // one is -1.
    EXPECT_EQ(outputDeviceText(1), "     -     Output file: StreetPilot/Zümo(US/UK).");
    EXPECT_EQ(outputDeviceText(-1), "     -     Output file: StreetPilot/Zümo(Europe).");
    EXPECT_EQ(outputDeviceText(-2), "     -     Output file: Nüvi 3xx series (Europe).");
    EXPECT_EQ(outputDeviceText(6), "     -     Output file: Nüvi 2xx series (US/UK).");
}

TEST(StatusLineTest, MissingLinkBlinksOtherBackgroundsDoNot)
{
    // The first value is the background, the second the present text colour. On this background
    // the text switches between 0xFF00FF and the background's own colour, which hides it.
    EXPECT_EQ(blinkedLinkTextColour(0xC0FFFF, 0xFF00FF), 0xC0FFFF);
    EXPECT_EQ(blinkedLinkTextColour(0xC0FFFF, 0xC0FFFF), 0xFF00FF);
    // Any other text colour, here 0, starts the blinking with the visible colour.
    EXPECT_EQ(blinkedLinkTextColour(0xC0FFFF, 0x000000), 0xFF00FF);
    // An empty result leaves the text colour alone.
    EXPECT_EQ(blinkedLinkTextColour(0xE0E0E0, 0xFF00FF), std::nullopt);
}

} // namespace
} // namespace wq
