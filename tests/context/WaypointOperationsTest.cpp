/*
 * Exercises the operations that keep the store, the working copy app.CurrentWaypoint, the document
 * counters and the tree view in step. A test loads named records, edits the working copy or a
 * record fetched from the store, and runs commit, delete, create or BuildTree on it. It then
 * compares the store with the counters and with what the scripted user interface and the recording
 * view were told. Positions count from 1 throughout.
 */
#include "context/WaypointOperations.h"
#include "support/AppFixture.h"
#include "support/OpenDocument.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

class WaypointOperationsTest : public test::AppTest<> {
protected:
    // Counts every loaded record as selected, then lets ShowCurrentWaypoint copy the current
    // record into app.CurrentWaypoint. The tests start from that copy, so a load without the
    // second step would leave them editing a blank record.
    void load(const QStringList& names)
    {
        test::openDocument(app, names, kColourBlue);
        app.document.SelectedCount = app.document.WaypointCount;
        ShowCurrentWaypoint(app);
    }
};

} // namespace

TEST_F(WaypointOperationsTest, CommitUnchangedLeavesChangedAloneAndCaseOnlyEditSetsIt)
{
    load({"A", "B", "C"});
    CommitWaypoint(app, app.CurrentWaypoint);
    EXPECT_FALSE(app.document.Changed);

    app.CurrentWaypoint.City = "x";
    CommitWaypoint(app, app.CurrentWaypoint);
    // Cleared by hand after "x" is stored, so the flag seen below can only come from the step from
    // "x" to "X". Field comparison has to respect case, although name lookup does not.
    app.document.Changed = false;
    app.CurrentWaypoint.City = "X";
    CommitWaypoint(app, app.CurrentWaypoint);
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(app.store.at(1).City, "X");
}

TEST_F(WaypointOperationsTest, CommitKeepsThePositionAlsoWhenRenaming)
{
    load({"A", "B", "C"});
    app.document.CurrentIndex = 3;
    ShowCurrentWaypoint(app);
    CommitWaypoint(app, app.CurrentWaypoint, "Zed");
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(app.CurrentWaypoint.Name, "Zed");
    EXPECT_EQ(app.store.positionOf("Zed"), 3);

    // Record 1 is not the one on show, as CurrentIndex is still 3. Renaming it must work on the
    // record passed in and leave it at position 1.
    WaypointRecord first = app.store.at(1);
    CommitWaypoint(app, first, "First");
    EXPECT_EQ(app.store.positionOf("First"), 1);
    EXPECT_EQ(app.store.count(), 3);
}

TEST_F(WaypointOperationsTest, CommitOfAMissingOrCollidingRecordEndsTheProgram)
{
    load({"A", "B"});
    // No record is called "Ghost", so there is nothing to replace. The message is shown before the
    // program ends, and the test sees that end as the exception ProgramEnded.
    WaypointRecord ghost;
    ghost.Name = "Ghost";
    EXPECT_THROW(CommitWaypoint(app, ghost), test::ProgramEnded);
    EXPECT_EQ(ui.lastMessage(),
              (Message{"FATAL INTERNAL ERROR", MessageIcon::Critical, MessageButtons::Ok,
                       "Failed to add/change waypoint \"Ghost\"\r\nProbable duplicate name"}));

    WaypointRecord a = app.store.at(1);
    // "b" collides with the second record "B" because names are compared without case. The message
    // gives the old name "A", not the one asked for.
    EXPECT_THROW(CommitWaypoint(app, a, "b"), test::ProgramEnded);
    EXPECT_EQ(ui.lastMessage().text, "Failed to add/change waypoint \"A\"\r\nProbable duplicate name");
}

TEST_F(WaypointOperationsTest, DeletingMovesToTheWaypointBefore)
{
    load({"A", "B", "C"});
    // The first record has none before it, so the index stays at 1 and "B", which moves up into
    // that place, becomes the current one.
    DeleteWaypoint(app, app.CurrentWaypoint);
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_EQ(app.CurrentWaypoint.Name, "B");
    EXPECT_EQ(app.document.WaypointCount, 2);
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(view.removedNodes, QStringList{"A"});
    EXPECT_EQ(view.selectedNodes.last(), "B");

    // After the first delete the store holds B and C, so C is at position 2. It is stored as
    // unselected before it is deleted, and SelectedCount, which was 2, must not drop to 1.
    WaypointRecord c = app.store.at(2);
    c.Selected = false;
    CommitWaypoint(app, c);
    app.document.CurrentIndex = 2;
    ShowCurrentWaypoint(app);
    DeleteWaypoint(app, app.CurrentWaypoint);
    EXPECT_EQ(app.CurrentWaypoint.Name, "B");
    EXPECT_EQ(app.document.SelectedCount, 2) << "an unchecked waypoint was not counted";
}

TEST_F(WaypointOperationsTest, CreateAsksTrimsMarksNumbersAndRefusesDuplicates)
{
    load({"Home"});
    // One answer is used up by each CreateWaypoint call, in this order: "42" with blanks becomes
    // "#42", "home" clashes with "Home", blanks alone are refused, and nullopt is a cancelled
    // prompt.
    ui.inputs = {QString("  42 "), QString("home"), QString("   "), std::nullopt};
    ASSERT_TRUE(CreateWaypoint(app));
    EXPECT_EQ(ui.inputPrompts.first(), "New Waypoint Name? |Create NEW Waypoint");
    EXPECT_EQ(app.CurrentWaypoint.Name, "#42");
    EXPECT_EQ(app.CurrentWaypoint.NodeColour, kColourRed);
    EXPECT_EQ(app.document.CurrentIndex, 2);
    EXPECT_EQ(app.document.WaypointCount, 2);
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(view.treeNames, QStringList({"Home", "#42"}));

    EXPECT_FALSE(CreateWaypoint(app));
    EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                                         "Waypoint of that name already exists"}));
    // Blank and cancelled input end quietly. Only the duplicate name above gives a message, so the
    // count must stay the same over both calls.
    const auto messagesBefore = ui.messages.size();
    EXPECT_FALSE(CreateWaypoint(app)) << "blanks only";
    EXPECT_FALSE(CreateWaypoint(app)) << "cancelled";
    EXPECT_EQ(ui.messages.size(), messagesBefore);
    EXPECT_EQ(app.store.count(), 2);

    // A new record gets its zeros as text in the current decimal symbol, with six places for
    // coordinates, two for elevation and one for proximity.
    app.decimalSymbol = u',';
    ui.inputs = {QString("Quay")};
    ASSERT_TRUE(CreateWaypoint(app));
    EXPECT_EQ(app.CurrentWaypoint.Latitude, "0,000000") << "numbers in the locale's form";
    EXPECT_EQ(app.CurrentWaypoint.Elevation, "0,00");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "0,0");
}

TEST_F(WaypointOperationsTest, EmptyLoadedDocumentGetsOneWaypoint)
{
    // Loaded is set while the store is empty, which is the state after opening a file without
    // waypoints. Showing the current waypoint then has to create one, as there is no record to
    // show.
    app.document.Loaded = true;
    ShowCurrentWaypoint(app);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], (Message{"Wayquill Editor", MessageIcon::Information, MessageButtons::Ok,
                                       "Found no Waypoints in this file\r\n"
                                       "You should double-check that it really is a valid file"}));
    EXPECT_EQ(app.CurrentWaypoint.Name, "I have added this for you");
    EXPECT_EQ(app.CurrentWaypoint.NodeColour, kColourRed);
    EXPECT_TRUE(app.CurrentWaypoint.Selected);
    EXPECT_EQ(app.document.WaypointCount, 1);
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_EQ(app.document.SelectedCount, 1);

    // This context shares ui and view with the fixture, so a message from it would raise the count
    // above 1. Its document is not loaded, so no waypoint may be added or reported.
    AppContext unloaded{ui, view};
    ShowCurrentWaypoint(unloaded);
    EXPECT_EQ(ui.messages.size(), 1u) << "nothing is shown without a document";
}

TEST_F(WaypointOperationsTest, BuildTreeRecountsTheSelection)
{
    load({"A", "B", "C"});
    WaypointRecord b = app.store.at(2);
    b.Selected = false;
    CommitWaypoint(app, b);
    // load set SelectedCount to 3 and "B" has since been stored as unselected. Rebuilding the tree
    // must count the records afresh and arrive at 2, and it must clear Busy when it is done.
    BuildTree(app, true);
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_TRUE(view.lastFillSorted);
    EXPECT_FALSE(app.document.Busy);
}

} // namespace wq
