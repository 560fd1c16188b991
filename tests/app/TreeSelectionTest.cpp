/*
 * Drives the waypoint tree's check, click and sort functions and checks that store, working copy,
 * tree and editor stay in step. Each test fills the app with waypoints, calls the tree functions
 * and reads the outcome from the document's counters, the store, and the recording view and user
 * interface. The working copy, app.CurrentWaypoint, is separate from the stored record it shows,
 * so several tests type into it first and check that the text reaches the store.
 */
#include "app/TreeSelection.h"
#include "context/WaypointOperations.h"
#include "support/AppFixture.h"
#include "support/OpenDocument.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace wq {
namespace {

class TreeSelectionTest : public test::AppTest<> {
protected:
    void load(const QStringList& names)
    {
        test::openDocument(app, names);
        // The toggles adjust this count, so it has to start at the full number: unchecking one of
        // three must give 2, and checking it again 3.
        app.document.SelectedCount = app.document.WaypointCount;
        ShowCurrentWaypoint(app);
    }
    bool selected(const QString& name) const { return app.store.find(name)->Selected; }
};

TEST_F(TreeSelectionTest, UncheckingAndRecheckingOneNodeOfThree)
{
    load({"A", "B", "C"});
    NodeCheckToggled(app, "B", false);
    EXPECT_FALSE(selected("B"));
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_EQ(view.rootChecks.last(), false);
    EXPECT_TRUE(app.document.Changed);
    EXPECT_EQ(app.CurrentWaypoint.Name, "A") << "the current waypoint stays";
    EXPECT_EQ(view.shown, QStringList{"A"}) << "the editor is not refilled";
    EXPECT_EQ(view.enabled.value(Control::Tree), true);

    NodeCheckToggled(app, "B", true);
    EXPECT_EQ(app.document.SelectedCount, 3);
    EXPECT_EQ(view.rootChecks.last(), true);
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(TreeSelectionTest, TheCurrentWaypointIsCommittedFromTheWorkingCopy)
{
    load({"A", "B"});
    app.CurrentWaypoint.City = "typed";
    NodeCheckToggled(app, "A", false);
    EXPECT_FALSE(selected("A"));
    EXPECT_FALSE(app.CurrentWaypoint.Selected);
    EXPECT_EQ(app.store.find("A")->City, "typed");
}

TEST_F(TreeSelectionTest, AToggleThatChangesNothingResyncsTreeAndStoreWithABeep)
{
    load({"A", "B", "C"});
    // All three records are selected while the count says 1. Checking C, which is checked already,
    // makes the app recount from the store, which gives 3, and send every node's check to the tree
    // again. The document does not count as changed.
    app.document.SelectedCount = 1; // out of step with the store
    NodeCheckToggled(app, "C", true);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(app.document.SelectedCount, 3);
    EXPECT_EQ(view.nodeChecks, (QMap<QString, bool>{{"A", true}, {"B", true}, {"C", true}}));
    EXPECT_EQ(view.rootChecks.last(), true);
    EXPECT_FALSE(app.document.Changed);
    EXPECT_EQ(view.enabled.value(Control::Tree), true);
}

TEST_F(TreeSelectionTest, RootUncheckedAndCheckedAgainKeepsTheStoreOrder)
{
    load({"C", "A", "B"});
    RootCheckToggled(app, false);
    EXPECT_EQ(app.document.SelectedCount, 0);
    EXPECT_EQ(view.nodeChecks, (QMap<QString, bool>{{"A", false}, {"B", false}, {"C", false}}));
    EXPECT_FALSE(selected("A") || selected("B") || selected("C"));
    EXPECT_FALSE(app.CurrentWaypoint.Selected);
    // The maps of node checks are sorted by name and cannot show the store's order, so it is read
    // by position. Positions start at 1, and C, A, B must not have become A, B, C.
    EXPECT_EQ(app.store.at(1).Name, "C");
    EXPECT_EQ(app.store.at(3).Name, "B");
    EXPECT_EQ(view.firstWaypointScrolls, 1);

    RootCheckToggled(app, true);
    EXPECT_EQ(app.document.SelectedCount, 3);
    EXPECT_EQ(view.rootChecks.last(), true);
    EXPECT_TRUE(selected("B"));
}

TEST_F(TreeSelectionTest, ClickFindsTheRecordByNameIgnoringCaseAndBlanks)
{
    load({"Alpha", "Beta", "Gamma"});
    app.CurrentWaypoint.City = "typed";
    // The blanks and the small g must not keep this from matching "Gamma", the third record.
    NodeClicked(app, " gamma ");
    EXPECT_EQ(app.document.CurrentIndex, 3);
    EXPECT_EQ(app.CurrentWaypoint.Name, "Gamma");
    EXPECT_EQ(view.selectedNodes.last(), "Gamma");
    EXPECT_EQ(app.store.find("Alpha")->City, "typed") << "the editor was committed first";

    RootClicked(app);
    // A click on the root moves no record: the index stays at 3 and Gamma stays the selected node,
    // while the view scrolls to the first waypoint.
    EXPECT_EQ(app.document.CurrentIndex, 3);
    EXPECT_EQ(view.selectedNodes.last(), "Gamma");
    EXPECT_EQ(view.firstWaypointScrolls, 1);
}

TEST_F(TreeSelectionTest, ClickOnAnUnknownNodeIsFatal)
{
    load({"Alpha"});
    EXPECT_THROW(NodeClicked(app, "Omega"), test::ProgramEnded);
    EXPECT_EQ(ui.lastMessage(), (Message{"FATAL INTERNAL ERROR", MessageIcon::Critical, MessageButtons::Ok,
                                         "?Couldn't find Omega in Treeview"}));
}

// The Name box can still hold a new name when the node of the waypoint it shows is clicked: the
// editor then validates it first, which renames the very node that was clicked.
struct PendingRenameView : test::RecordingDocumentView {
    std::function<void()> pendingRename;
    void validateUserInput() override
    {
        // The member is emptied before the rename runs, so a validation started by the rename
        // itself finds nothing pending and cannot repeat it.
        if (pendingRename)
            std::exchange(pendingRename, nullptr)();
    }
};

class TreeClickWithPendingRenameTest : public test::AppTest<PendingRenameView> {};

TEST_F(TreeClickWithPendingRenameTest, TheClickedWaypointIsShownUnderItsNewName)
{
    test::openDocument(app, {"Alpha", "Beta"});
    ShowCurrentWaypoint(app);
    // The rename waits until NodeClicked validates the input. The click then still carries
    // "Alpha", a name the store has just given up, and must end on record 1 without the fatal
    // message for unknown nodes.
    view.pendingRename = [this] { CommitWaypoint(app, app.CurrentWaypoint, QStringLiteral("Renamed")); };
    NodeClicked(app, "Alpha");
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_EQ(app.CurrentWaypoint.Name, "Renamed");
    EXPECT_EQ(view.selectedNodes.last(), "Renamed");
    EXPECT_EQ(ui.messages.size(), 0u);
}

TEST_F(TreeSelectionTest, SortAsksOnlyAboveAThousandWaypoints)
{
    struct Case {
        int count;
        std::optional<Answer> answer;
        bool sorted;
    };
    for (const Case& c : {Case{1000, std::nullopt, true}, Case{1001, Answer::Ok, true},
                          Case{1001, Answer::Cancel, false}}) {
        // These hide the fixture's members of the same names, so that messages, fills and answers
        // start from nothing in each case.
        test::ScriptedUserInterface ui;
        test::RecordingDocumentView view;
        AppContext app{ui, view};
        // Names are appended from the highest number down, so the store does not start out in
        // ascending order.
        for (int i = c.count; i >= 1; --i) {
            WaypointRecord r;
            r.Name = QStringLiteral("W%1").arg(i);
            app.store.append(r);
        }
        app.document.WaypointCount = qint16(c.count);
        // With 1000 records the fifth is W996, and with 1001 it is W997. A sorted fill must select
        // this node again.
        app.CurrentWaypoint = app.store.at(5);
        if (c.answer)
            ui.answers.push_back(*c.answer);

        SortTree(app);

        // A count of 1000 must sort without a question and 1001 must ask once. The assertion stops
        // the test here because lastMessage needs a message to return.
        ASSERT_EQ(ui.messages.size(), c.answer ? 1u : 0u) << c.count;
        if (c.answer) {
            EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Question, MessageButtons::OkCancel,
                                                 "Warning: this could be a LENGTHY operation! - Continue? "}));
        }
        EXPECT_EQ(view.treeFills, c.sorted ? 1 : 0);
        EXPECT_EQ(view.lastFillSorted, c.sorted);
        if (c.sorted) {
            EXPECT_EQ(view.selectedNodes.last(), app.CurrentWaypoint.Name);
        }
    }
}

} // namespace
} // namespace wq
