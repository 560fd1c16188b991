/*
 * Runs the editor's rules against real key presses, mouse clicks and focus changes, with a bare
 * tree widget where the main window has its own. SetUp() attaches the rules, loads one waypoint
 * and waits until the window is active; the tests then type, leave a box or press Enter and
 * compare the box, the stored record and the scripted messages and beeps. Questions are answered
 * from a queue, so an answer has to be queued before the key that raises the question.
 */
#include "context/WaypointOperations.h"
#include "support/AppFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/EditorBinding.h"
#include "ui/EditorFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wq {

namespace {

// The editor frame with its rules next to a stand-in tree, in an active window.
class EditorRulesTest : public test::AppTest<> {
protected:
    // Declared before the two pointers, whose initialisers pass it as parent; as their parent it
    // also deletes them.
    QWidget window;
    QTreeWidget* tree = new QTreeWidget(&window);
    EditorFrame* frame = new EditorFrame(&window);

    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(tree);
        layout->addWidget(frame);
        frame->attachRules(app, tree);
        WaypointRecord r;
        r.Name = "Alpha";
        r.Latitude = QStringLiteral("10.000000");
        app.store.append(r);
        app.document.Loaded = true;
        // Waypoints are counted from 1, so this is the record just appended.
        app.document.CurrentIndex = 1;
        ShowCurrentWaypoint(app);
        frame->showRecord(app.CurrentWaypoint);
        window.show();
        QApplication::setActiveWindow(&window);
        // Without an active window no widget gets the keyboard focus, and the focus checks below
        // would fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* box(int index) { return frame->box(index); }

    void focus(QWidget* widget)
    {
        // A widget only receives its focus events in the active window; the event loop is then run
        // so that work queued by the box being left is done before the test goes on.
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(EditorRulesTest, NumberBoxesDiscardOtherKeysWithABeep)
{
    // The second option unlocks the coordinates; until then box 0 is read-only and would take no
    // keys.
    QTest::mouseClick(frame->geoLock(1), Qt::LeftButton);
    ASSERT_FALSE(box(0)->isReadOnly());
    box(0)->clear();
    focus(box(0));
    // The letters a and x are refused with one beep each, which leaves 12.5 and a count of 2.
    QTest::keyClicks(box(0), "1a2.5x");
    EXPECT_EQ(box(0)->text(), "12.5");
    EXPECT_EQ(ui.beeps, 2);

    box(14)->clear();
    focus(box(14));
    // Unlike the latitude box, this one refuses the point and the minus as well: 5.-0 becomes 50,
    // and the two further beeps bring the count to 4.
    QTest::keyClicks(box(14), "5.-0");
    EXPECT_EQ(box(14)->text(), "50");
    EXPECT_EQ(ui.beeps, 4);
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(EditorRulesTest, NumberBoxesTakeTheEditingKeysAndJudgeWhatIsPastedWhenLeft)
{
    app.settings.MetricMode = true;
    ShowCurrentWaypoint(app);
    ASSERT_EQ(box(13)->text(), "0.0");
    focus(box(13));
    QTest::keyClick(box(13), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(13), "50");
    EXPECT_EQ(box(13)->text(), "50");
    QTest::keyClick(box(13), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(13), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box(13)->text(), "");
    QTest::keyClick(box(13), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box(13)->text(), "50");
    EXPECT_EQ(ui.beeps, 0);
    // Return commits the entry, and the stored value gets its one decimal: 50 becomes 50.0.
    QTest::keyClick(box(13), Qt::Key_Return);
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "50.0");

    QTest::mouseClick(frame->geoLock(1), Qt::LeftButton);
    focus(box(0));
    // Pasting is not filtered key by key, so 95 does appear in the box; Return then finds it
    // beyond 90 and puts the stored latitude back.
    QApplication::clipboard()->setText("95");
    QTest::keyClick(box(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(0)->text(), "95");
    QTest::keyClick(box(0), Qt::Key_Return);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Latitude out of range +/- 90.0}"});
    EXPECT_EQ(box(0)->text(), "10.000000");
}

TEST_F(EditorRulesTest, RefusedEntryKeepsTheFocusAndReverts)
{
    QTest::mouseClick(frame->geoLock(1), Qt::LeftButton);
    focus(box(0));
    // setText() bypasses the key filter, so the value is first judged when the focus moves to box
    // 1.
    box(0)->setText("95");
    focus(box(1));
    // focus() has already run the event loop once; this second pass handles what was queued
    // meanwhile before the focus is checked.
    QApplication::processEvents();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Latitude out of range +/- 90.0}"});
    EXPECT_TRUE(box(0)->hasFocus());
    EXPECT_EQ(box(0)->text(), "10.000000");
}

TEST_F(EditorRulesTest, EnterMovesTheFocusOnward)
{
    focus(box(11));
    // The spaces around the entry are trimmed on the way into the record.
    box(11)->setText(" PC ");
    QTest::keyClick(box(11), Qt::Key_Return);
    EXPECT_TRUE(frame->phoneBox(0)->hasFocus());
    EXPECT_EQ(app.CurrentWaypoint.PostalCode, "PC");

    // The last phone box ends the chain and hands the focus to the tree given to attachRules().
    focus(frame->phoneBox(3));
    QTest::keyClick(frame->phoneBox(3), Qt::Key_Return);
    EXPECT_TRUE(tree->hasFocus());

    focus(box(3));
    QTest::keyClick(box(3), Qt::Key_Enter);
    EXPECT_TRUE(box(6)->hasFocus());
}

TEST_F(EditorRulesTest, EscapeAsksTheUndoQuestion)
{
    focus(box(8));
    box(8)->setText("Edited");
    // Queued first, because the question is asked and answered while keyClick() is still running.
    ui.answers.push_back(Answer::No);
    QTest::keyClick(box(8), Qt::Key_Escape);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Discard any changes to this entry?"});
}

TEST_F(EditorRulesTest, DescriptionPanelSlidesOpenAndShut)
{
    QTest::mouseClick(frame->descriptionCaption(), Qt::LeftButton);
    EXPECT_TRUE(frame->descriptionPanel()->isVisible());
    EXPECT_EQ(frame->descriptionPanel()->height(), 5400 / 15);
    EXPECT_EQ(frame->descriptionCaption()->text(), "Enter description below and click here when done");

    // The same caption closes the panel again. As no description was entered it then invites the
    // user to create one, where a record with a description shows "Click to edit".
    QTest::mouseClick(frame->descriptionCaption(), Qt::LeftButton);
    EXPECT_FALSE(frame->descriptionPanel()->isVisible());
    EXPECT_EQ(frame->descriptionCaption()->text(), "Click to create");
}

TEST_F(EditorRulesTest, DescriptionKeepsItsLineBreaksUntilEdited)
{
    // A text edit gives its line breaks back as a bare \n, so reading the widget would turn \r\n
    // into \n. While the description is unedited the stored text has to be returned instead, and
    // validating must not write the altered form to the store.
    app.CurrentWaypoint.Description = "one\r\ntwo";
    frame->showRecord(app.CurrentWaypoint);
    EXPECT_EQ(frame->rules()->descriptionText(), "one\r\ntwo");
    frame->validateUserInput();
    EXPECT_EQ(app.store.at(1).Description, "one\r\ntwo");
}

} // namespace wq
