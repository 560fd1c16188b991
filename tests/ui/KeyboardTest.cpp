/*
 * Types into the shown main window and checks which part of it acts on each key: the focused box,
 * the tree or a menu command. Qt offers a key to the focused widget as a possible shortcut
 * override before the menus see it, so the same key is tried with the focus in different places.
 * The fixture opens a file of two waypoints and answers questions from queues that must be filled
 * before the key is pressed. One test at the end does without the fixture and uses the real
 * message box, because its default button is what matters there.
 */
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "ui/ClickableLabel.h"
#include "ui/EditorBinding.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Used by the fixture and by the last test. The order counts: Harbour is the first waypoint, shown
// in the boxes after opening, and Museum the second.
const QByteArray kTwoWaypoints =
    "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\" ?>\r\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\" version=\"1.1\">\r\n"
    "    <wpt lat=\"51.280000\" lon=\"1.080000\"><name>Harbour</name></wpt>\r\n"
    "    <wpt lat=\"49.180000\" lon=\"-0.370000\"><name>Museum</name></wpt>\r\n"
    "</gpx>\r\n";

// The main window, shown and active, with a file of two waypoints open; keys go where the
// focus is, as the user types them.
class KeyboardTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Constructed before the window, which holds on to it for its questions.
    test::ScriptedUserInterface ui;
    MainWindow window{ui};
    AppContext& app = window.app();

    void SetUp() override
    {
        const QString path = test::writeFile(QDir(dir.path()).filePath("poi.gpx"), kTwoWaypoints);
        window.show();
        window.openFile(path);
        QApplication::setActiveWindow(&window);
        // Keys and shortcuts depend on the window being active, so the tests do not start before
        // it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(app.store.count(), 2);
    }

    // Moves the focus and makes sure it arrived, since a key sent elsewhere would give a
    // misleading result. A failed ASSERT returns from this helper alone; the test itself carries
    // on.
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(widget->hasFocus());
    }

    // Covers the two kinds of text box in the editor. The box must be a QLineEdit or a QTextEdit,
    // as the second cast is used unchecked.
    static QString textOf(QWidget* box)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            return edit->text();
        return qobject_cast<QTextEdit*>(box)->toPlainText();
    }

    static void selectAll(QWidget* box)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        else
            qobject_cast<QTextEdit*>(box)->selectAll();
    }
};

TEST_F(KeyboardTest, ShiftInsAndShiftDelRunTheEditMenuInEveryBoxInsteadOfPastingAndCutting)
{
    QApplication::clipboard()->setText("PASTED");
    // Opens the description panel, because its text box is the fourth in the loop and cannot take
    // the focus while hidden.
    window.editor().rules()->rules().toggleDescriptionFrame();
    EditorFrame& editor = window.editor();
    for (QWidget* box : {static_cast<QWidget*>(editor.box(3)), static_cast<QWidget*>(editor.box(8)),
                         static_cast<QWidget*>(editor.phoneBox(0)),
                         static_cast<QWidget*>(editor.descriptionBox())}) {
        SCOPED_TRACE(box->objectName().toStdString());
        focus(box);
        // With everything selected, a paste or a cut would change the text visibly; with nothing
        // selected a cut would do nothing and the check would prove little.
        selectAll(box);
        const QString before = textOf(box);
        const qsizetype asked = ui.inputPrompts.size();
        // No value stands for a cancelled name prompt, so no waypoint is added and the box keeps
        // its record.
        ui.inputs.push_back(std::nullopt);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(ui.inputPrompts.size(), asked + 1) << "Add Waypoint asks for the name";
        EXPECT_EQ(textOf(box), before);

        focus(box);
        selectAll(box);
        // Cancel keeps the waypoint, which the next box in the loop still needs.
        ui.answers.push_back(Answer::Cancel);
        QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.lastMessage().caption, "Confirm DELETE");
        EXPECT_EQ(textOf(box), before);
    }

    // With the command disabled, the key does nothing at all; Ctrl+V still pastes.
    window.action(Control::DeleteWaypoint)->setEnabled(false);
    focus(editor.box(3));
    editor.box(3)->selectAll();
    const size_t shown = ui.messages.size();
    QTest::keyClick(editor.box(3), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(editor.box(3)->text(), "Harbour");
    EXPECT_EQ(ui.messages.size(), shown);
    // Harbour is still selected, so the paste replaces it whole. That PASTED is still on the
    // clipboard also shows that Shift+Del did not cut, as a cut would have put Harbour there.
    QTest::keyClick(editor.box(3), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.box(3)->text(), "PASTED");
}

TEST_F(KeyboardTest, CtrlQCtrlShiftSAndDeleteInTheTreeRunTheirMenuCommands)
{
    EditorFrame& editor = window.editor();
    for (QWidget* where : {static_cast<QWidget*>(editor.box(8)), static_cast<QWidget*>(&window.tree())}) {
        SCOPED_TRACE(where->objectName().toStdString());
        focus(where);
        // A cancelled file dialog: the request is counted but nothing is saved.
        ui.saveAnswers.push_back(std::nullopt);
        const size_t saves = ui.saveRequests.size();
        QTest::keyClick(where, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ui.saveRequests.size(), saves + 1) << "Save As";

        focus(where);
        // Marked as changed so that quitting has to ask; Cancel then keeps the window open for the
        // second round.
        app.document.Changed = true;
        ui.answers.push_back(Answer::Cancel);
        QTest::keyClick(where, Qt::Key_Q, Qt::ControlModifier);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.lastMessage().text, "File " + app.document.FileName + " has changed\r\nDo you want to save it?");
    }

    // Delete in the tree asks to delete the waypoint; in a box it deletes text.
    focus(&window.tree());
    // Emptied so that the count of 1 below means exactly one question for this key.
    ui.messages.clear();
    ui.answers.push_back(Answer::Ok);
    QTest::keyClick(&window.tree(), Qt::Key_Delete);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.lastMessage().caption, "Confirm DELETE");
    EXPECT_EQ(app.store.count(), 1);
    ui.messages.clear();
    focus(&window.tree());
    // One waypoint is left, so the command must do nothing, not even ask.
    QTest::keyClick(&window.tree(), Qt::Key_Delete);
    EXPECT_TRUE(ui.messages.empty()) << "the last waypoint cannot be deleted";

    QLineEdit* name = editor.box(3);
    focus(name);
    // With the cursor in front, Delete removes the first character, hence mid(1) below.
    name->setCursorPosition(0);
    const QString before = name->text();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(name->text(), before.mid(1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KeyboardTest, TabGoesThroughTheEditorInReadingOrderAndEnterOpensTheDescription)
{
    EditorFrame& editor = window.editor();
    editor.geoLock(1)->click(); // the coordinates unlocked, so that their boxes take their turn
    editor.box(8)->setText("Dover"); // an edit enables UNDO
    focus(editor.box(3));
    QStringList visited;
    // Stops when Tab has come round to the name box; the empty list lets the first step through,
    // as the focus starts there. The limit of 40 ends the loop if Tab gets stuck, and leaves room
    // for the 27 stops expected.
    for (int i = 0; i < 40 && (visited.isEmpty() || QApplication::focusWidget() != editor.box(3)); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Tab enters each group of option buttons once; the arrow keys move within it.
    const QStringList expected{
        "GPXDATA_3", "SymLock_0", "lblDescEditInstructions", "btnDefDesc", "GPXDATA_4", "btnGetLinkFile",
        "GPXDATA_0", "GPXDATA_1", "GPXDATA_2", "GeoLock_0", "btnUNDO",
        "GPXDATA_6", "GPXDATA_7", "GPXDATA_8", "GPXDATA_9", "GPXDATA_10", "GPXDATA_11",
        "txtPhoneNumber_0", "txtPhoneNumber_1", "txtPhoneNumber_2", "txtPhoneNumber_3", "Picture1",
        "GPXDATA_13", "GPXDATA_14", "lblFileName", "TreeView1", "btnSortTree",
    };
    EXPECT_EQ(visited, expected);

    // Opened from the keyboard, the description takes what is typed next, after its text.
    editor.descriptionBox()->setPlainText("Harbour wall");
    // Put at the start on purpose: the typed text can land after "wall" only if opening moves the
    // cursor to the end.
    editor.descriptionBox()->moveCursor(QTextCursor::Start);
    ClickableLabel* caption = editor.descriptionCaption();
    focus(caption);
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_TRUE(editor.descriptionPanel()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), editor.descriptionBox());
    QTest::keyClicks(editor.descriptionBox(), ", steps");
    EXPECT_EQ(editor.descriptionBox()->toPlainText(), "Harbour wall, steps");
    // Two steps of Tab: from the caption to the button after it, then into the description, which
    // was left out of the round above because its panel was closed.
    focus(caption);
    QTest::keyClick(caption, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.descriptionBox()) << "the open description comes after INS";
    QTest::keyClick(editor.descriptionBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.box(4)) << "Tab leaves the description";
    focus(caption);
    QTest::keyClick(caption, Qt::Key_Space);
    EXPECT_FALSE(editor.descriptionPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), caption) << "closing leaves the focus where it was";

    // A click opens it and leaves the focus in the box being typed in, which it does not validate.
    focus(editor.box(8));
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(editor.descriptionPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor.box(8));
}

TEST_F(KeyboardTest, TickingANodeFromTheKeyboardLeavesTheFocusInTheTree)
{
    QTreeWidget& tree = window.tree();
    focus(&tree);
    // The waypoints are children of the single top item used here, counted from 0, so child 1 is
    // Museum.
    QTreeWidgetItem* museum = tree.topLevelItem(0)->child(1);
    tree.setCurrentItem(museum);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(museum->checkState(0), Qt::Unchecked);
    // Both waypoints started ticked, so clearing one leaves a count of 1.
    EXPECT_EQ(app.document.SelectedCount, 1);
    EXPECT_TRUE(tree.hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(museum->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), "Harbour") << "not sorted";
}

// The real message box: a stray Enter after Esc answers No and keeps the edits.
TEST(UndoQuestionTest, EnterAfterEscapeKeepsTheEdits)
{
    // Set up by hand like the fixture, but with the user interface that opens real dialogs, so
    // nothing is queued.
    QTemporaryDir dir;
    const QString path = test::writeFile(QDir(dir.path()).filePath("poi.gpx"), kTwoWaypoints);
    QtUserInterface ui;
    MainWindow window(ui);
    window.show();
    window.openFile(path);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* city = window.editor().box(8);
    city->setFocus();
    QTest::keyClicks(city, "Dover");

    QString asked;
    // Fires inside the event loop of the message box, while keyClick() below is still waiting for
    // it. Return presses the default button. If no box is open, asked stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::keyClick(city, Qt::Key_Escape);
    EXPECT_EQ(asked, "Discard any changes to this entry?");
    // The typed text is still there, so the default answer was not the one that discards it.
    EXPECT_EQ(city->text(), "Dover");
}

} // namespace
} // namespace wq
