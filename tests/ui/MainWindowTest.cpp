/*
 * These Google Test cases drive a real main window and check what the user would see and what the
 * program state holds. A scripted user interface stands in for dialogs: a test queues answers
 * first, then triggers an action or edits a widget, then compares the recorded messages and
 * requests with the document, the store and the tree. Most cases share a fixture that either fills
 * the store directly or goes through the New, Open and Save As commands on files in a temporary
 * folder. Store positions count from 1 while tree nodes count from 0, so node 0 matches store
 * entry 1 until the tree is sorted. The loading window cases use their own setup, because they
 * need to know what was visible at the moment a dialog opened or events ran.
 */
#include "app/FileCommands.h"
#include "context/Product.h"
#include "context/WaypointOperations.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "ui/AboutForm.h"
#include "ui/ClickableLabel.h"
#include "ui/EditorBinding.h"
#include "ui/EditorFrame.h"
#include "ui/LoadingForm.h"
#include "ui/MainWindow.h"
#include "ui/OptionsForm.h"
#include "ui/ScreenFit.h"
#include "ui/WindowInvariants.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Notes whether the document was busy each time the window let events run.
class WatchingUserInterface : public test::ScriptedUserInterface {
public:
    // Null until SetUp points it at the window's document, so events pumped while the window is
    // being built are not noted.
    const DocumentState* document = nullptr;
    QList<bool> busyWhilePumping;
    // Runs the base version first and then reads the flag, so an entry tells whether the document
    // was still busy once the events had been handled.
    void processEvents() override
    {
        ScriptedUserInterface::processEvents();
        if (document)
            busyWhilePumping << document->Busy;
    }
};

// Gives each test a fresh window, a scripted user and an empty temporary folder. GoogleTest builds
// a new fixture object per test, so queued answers and recorded messages do not leak from one test
// to the next.
class MainWindowTest : public testing::Test {
protected:
    // Declared before the window, which is built on a reference to it; members are destroyed in
    // reverse, so the window goes first.
    WatchingUserInterface ui;
    MainWindow window{ui};
    AppContext& app = window.app();
    QTemporaryDir dir;

    void SetUp() override { ui.document = &app.document; }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Fills the store without reading a file, so a test can choose names, colours and ticks
    // exactly. Lists shorter than the names are padded: a missing colour becomes blue and a
    // missing tick becomes selected. For example, three names with no other lists give three blue,
    // ticked waypoints.
    void load(const QStringList& names, const QList<qint32>& colours = {}, const QList<bool>& selected = {})
    {
        for (int i = 0; i < names.size(); ++i) {
            WaypointRecord r;
            r.Name = names[i];
            r.NodeColour = i < colours.size() ? colours[i] : kColourBlue;
            r.Selected = i < selected.size() ? selected[i] : true;
            app.store.append(r);
        }
        // The document fields are set by hand because no open command ran, and they must be in
        // place before the tree is built and the waypoint is shown. The named file is not created;
        // only its path is used.
        app.document.FileName = path("poi.gpx");
        app.document.Loaded = true;
        app.document.WaypointCount = qint16(names.size());
        // Index 1 is the first name, which the tree shows as node 0.
        app.document.CurrentIndex = 1;
        BuildTree(app, false);
        ShowCurrentWaypoint(app);
        // The tree starts disabled and no open command has run to enable it here.
        window.setEnabled(Control::Tree, true);
    }

    // The waypoint nodes hang under one top-level item. QTreeWidget returns null when that item
    // does not exist, so the node helpers need a built tree.
    QTreeWidgetItem* root() const { return window.tree().topLevelItem(0); }
    QTreeWidgetItem* nodeAt(int i) const { return root()->child(i); }
    QStringList nodeTexts() const
    {
        QStringList texts;
        for (int i = 0; i < root()->childCount(); ++i)
            texts << nodeAt(i)->text(0);
        return texts;
    }
    QString caption() const { return window.editor().title(); }
    bool enabled(Control c) const { return window.action(c)->isEnabled(); }

    // A new document saved under `name`: named, writable and unchanged.
    void saveNewDocumentAs(const QString& name)
    {
        // Goes through the real commands, so the window ends in the state a user would reach. The
        // answer is queued before Save As is triggered because the dialog is answered inside that
        // call. A failed ASSERT here leaves this helper, but not the test that called it.
        window.newAction()->trigger();
        ui.saveAnswers.push_back(path(name));
        window.action(Control::SaveAs)->trigger();
        ASSERT_FALSE(app.document.Changed);
        ASSERT_EQ(app.document.FileName, path(name));
    }

    // Runs `open`, which shows a modal dialog; `look` sees the dialog before it is cancelled.
    static void whileModal(const std::function<void()>& open, const std::function<void(QDialog*)>& look)
    {
        bool seen = false;
        // Queued before the dialog opens, since a modal dialog blocks the caller in its own event
        // loop. The timer fires inside that loop, while the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                look(dialog);
                // Ends the dialog's loop so that `open` can return. Whatever `look` changed in the
                // settings or the store is not undone by this.
                dialog->reject();
            }
        });
        open();
        // Without this check a command that opened nothing would pass, because the expectations
        // inside `look` would simply not run.
        EXPECT_TRUE(seen) << "no modal dialog";
    }

    static bool isProgramIcon(const QIcon& icon)
    {
        // QIcon has no comparison, so both icons are drawn at 32 pixels and the images compared.
        // The null check comes first so that two empty images cannot count as a match.
        return !icon.isNull() && icon.pixmap(32).toImage() == programIcon().pixmap(32).toImage();
    }

    void writeFile(const QString& name, const QByteArray& content) const
    {
        // The qualifier is needed: a bare call would find this member again rather than the free
        // function that takes a full path.
        test::writeFile(path(name), content);
    }
};

TEST_F(MainWindowTest, MenusWithCaptionsShortcutsAndStartEnabling)
{
    // One expected menu entry. The name is the Qt object name used to find the action, and an
    // empty key sequence means that the action has no shortcut.
    struct Row {
        const char* name;
        const char* caption;
        QKeySequence keys;
        bool enabled;
    };
    const Row rows[] = {
        {"mnuNewFile", "New", QKeySequence("Ctrl+N"), true},
        {"mnuFileOpen", "Open...", QKeySequence("Ctrl+O"), true},
        {"mnuSave", "Save", QKeySequence("Ctrl+S"), false},
        // Save As and Exit have the desktop's usual keys.
        {"mnuSaveAs", "Save As...", QKeySequence("Ctrl+Shift+S"), false},
        {"mnuExport", "Export as KML...", {}, false},
        {"mnuImportFile", "Merge...", QKeySequence("Ctrl+M"), false},
        {"mnuExit", "Exit", QKeySequence("Ctrl+Q"), true},
        {"mnuDelWay", "Delete WayPoint...", QKeySequence("Shift+Del"), false},
        {"mnuInsWay", "Add Waypoint...", QKeySequence("Shift+Ins"), false},
        {"mnuOptions", "Options...", QKeySequence("F2"), true},
        {"mnuGoogleEarth", "View in Google Earth", QKeySequence("F3"), false},
        {"mnuHelpAbout", "About Wayquill Editor...", {}, true},
    };
    for (const Row& row : rows) {
        const QAction* a = window.findChild<QAction*>(row.name);
        // Stops the test at a missing action, before the pointer is used below.
        ASSERT_NE(a, nullptr) << row.name;
        EXPECT_EQ(a->text(), row.caption);
        EXPECT_EQ(a->shortcut(), row.keys) << row.name;
        EXPECT_EQ(a->isEnabled(), row.enabled) << row.name;
    }
    // The Contents entry exists but is hidden, so it is checked apart from the table, whose rows
    // say nothing about visibility.
    EXPECT_FALSE(window.findChild<QAction*>("mnuContents")->isVisible());
    EXPECT_EQ(window.windowTitle(), kProductTitle);
    EXPECT_FALSE(window.editor().isEnabled());
    EXPECT_FALSE(window.tree().isEnabled());
    EXPECT_EQ(window.tree().toolTip(), "Try typing the first letter of the Waypoint you are looking for");
    EXPECT_EQ(window.sortButton().toolTip(), "Sorts the Treeview - can be slow...");
}

TEST_F(MainWindowTest, TheWindowFitsTheScreenAndTheEditorScrollsOnlyWhenTheScreenIsSmallerThanItsLayout)
{
    // The window has to be shown and events run before its frame has real margins; these are
    // subtracted from the screen size further down.
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));

    auto* editorPane = window.findChild<QScrollArea*>("EditorPane");
    ASSERT_NE(editorPane, nullptr);
    const QMargins frame = frameMarginsOf(window);
    // Pairs the free area of a screen with whether the editor has to scroll there. Passing the
    // area in makes the cases independent of the screen the test runs on.
    struct Screen {
        QRect available;
        bool scrolls;
    };
    // A large screen; 1024 x 700 under a panel; 1600 x 1000 at twice the scale.
    for (const Screen& s : {Screen{QRect(0, 0, 1920, 1080), false}, Screen{QRect(0, 24, 1024, 676), false},
                            Screen{QRect(0, 0, 800, 500), true}}) {
        SCOPED_TRACE(s.available.height());
        window.placeOnScreen(s.available);
        // Resizing and layout are finished through events; without this the sizes and scroll bars
        // could still be those of the previous round.
        QApplication::processEvents();
        EXPECT_TRUE(s.available.contains(window.frameGeometry()));
        // The normal size is cut down, per dimension, to what the screen leaves inside the frame.
        // With no frame margins the three cases give 993 x 725, 993 x 676 and 800 x 500. The
        // second is lower than normal yet must not scroll, so the editor's layout has to fit in
        // less than the normal height.
        EXPECT_EQ(window.size(), QSize(993, 725).boundedTo(s.available.size().shrunkBy(frame)));
        EXPECT_EQ(editorPane->horizontalScrollBar()->isVisible(), s.scrolls);
        EXPECT_EQ(editorPane->verticalScrollBar()->isVisible(), s.scrolls);
        // The tree and the Sort button stay in sight.
        EXPECT_TRUE(window.rect().contains(QRect(window.sortButton().mapTo(&window, QPoint()),
                                                 window.sortButton().size())));
    }

    // The user may resize the window; the tree takes the room.
    window.placeOnScreen(QRect(0, 0, 1920, 1080));
    QApplication::processEvents();
    const int treeWidth = window.tree().width();
    const int editorWidth = window.editor().width();
    // This is 200 wider and 100 higher than the normal size. The tree must take the whole 200
    // while the editor keeps its width.
    window.resize(1193, 825);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1193, 825));
    EXPECT_EQ(window.tree().width(), treeWidth + 200);
    EXPECT_EQ(window.editor().width(), editorWidth);
    EXPECT_FALSE(editorPane->horizontalScrollBar()->isVisible());

    // The splitter gives the tree more room, the editor then scrolling; never more than the editor
    // needs to the editor.
    window.resize(MainWindow::kNormalSize);
    QApplication::processEvents();
    // The two sizes add up to the same total as before, so the splitter can apply them without
    // scaling. The editor gets 150 less than its layout needs and has to show a scroll bar.
    window.splitter().setSizes({treeWidth + 150, editorWidth - 150});
    QApplication::processEvents();
    EXPECT_EQ(window.tree().width(), treeWidth + 150);
    EXPECT_TRUE(editorPane->horizontalScrollBar()->isVisible());
    // Asks for 100 more than the editor needs. The pane must stay at its full layout width, which
    // leaves the surplus with the tree.
    window.splitter().setSizes({treeWidth - 100, editorWidth + 100});
    QApplication::processEvents();
    EXPECT_EQ(editorPane->width(), editorWidth);
}

TEST_F(MainWindowTest, ANodeShowsItsWholeNameAsItsTooltip)
{
    const QString longName = "The Old Harbour Master's House and Maritime Museum, Lower Quay";
    load({"Alpha", longName});
    // The tree has to be laid out before the rectangle of a node gives a usable position.
    window.show();
    QApplication::processEvents();
    QTreeWidget& tree = window.tree();
    const QPoint at = tree.visualItemRect(nodeAt(1)).center();
    // A tooltip event carries the position twice: local to the viewport, to find the node, and
    // global, to place the tip. It is sent to the viewport because item views handle tooltips
    // there.
    QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longName);
    // The tooltip is shared by the whole application, so it is hidden before another test runs.
    QToolTip::hideText();
}

TEST_F(MainWindowTest, TreeMirrorsTheStoreWithDuplicatesGreyAndTheRootUnchecked)
{
    // Two of the three waypoints are ticked. That gives a selected count of 2 and leaves the root
    // unchecked, since the root is checked only when all nodes are.
    load({"Alpha", "12", "Alpha_2"}, {kColourBlue, kColourRed, kColourGrey}, {true, true, false});
    EXPECT_EQ(root()->text(0), "Waypoints");
    EXPECT_EQ(root()->checkState(0), Qt::Unchecked);
    // A name made of digits gets a `#` in the tree, so "12" reads "#12"; the other names are shown
    // unchanged.
    EXPECT_EQ(nodeTexts(), (QStringList{"Alpha", "#12", "Alpha_2"}));
    EXPECT_EQ(nodeAt(2)->foreground(0).color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(nodeAt(0)->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(nodeAt(2)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(window.tree().font().bold());
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_EQ(window.tree().currentItem(), nodeAt(0));
    EXPECT_FALSE(window.tree().isHidden());
    EXPECT_TRUE(window.progressBar().isHidden());
}

TEST_F(MainWindowTest, LargeBuildsLetEventsRunEvery150NodesWhileBusy)
{
    QStringList names;
    for (int i = 0; i < 450; ++i)
        names << QStringLiteral("W%1").arg(i);
    load(names);
    // 450 nodes at one pause per 150 make three pauses. Comparing the whole list checks both how
    // often events ran and that the document was marked busy each time.
    EXPECT_EQ(ui.busyWhilePumping, (QList<bool>{true, true, true}));
    EXPECT_FALSE(app.document.Busy);
    EXPECT_EQ(root()->checkState(0), Qt::Checked);
    EXPECT_EQ(window.progressBar().maximum(), 450);
}

TEST_F(MainWindowTest, CheckBoxesSelectForOutputAndDriveTheStatusLine)
{
    load({"A", "B", "C"});
    // A marker text: if the title differs afterwards, the status update has rewritten it.
    window.setWindowTitle("untouched");
    nodeAt(1)->setCheckState(0, Qt::Unchecked);
    nodeAt(2)->setCheckState(0, Qt::Unchecked);
    // One of three is left, so the text uses the singular "Waypoint"; the plural form is checked
    // below with all three ticked.
    EXPECT_EQ(caption(), "1 Waypoint currently selected for output. (3 waypoints in total).");
    EXPECT_EQ(root()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window.windowTitle(), kProductTitle + "     Input file: Plain Vanilla     -     Output file: Plain Vanilla");
    EXPECT_TRUE(window.tree().isEnabled());

    // Ticking the root ticks the nodes under it, which takes the selected count from 1 back to 3.
    root()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(nodeAt(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(caption(), "3 Waypoints currently selected for output. (3 waypoints in total).");

    // Fresh markers for the case of nothing selected, where the status update must change the
    // caption and disable the output commands but leave the title and the file label alone.
    window.setWindowTitle("untouched");
    window.editor().fileNameLabel()->setText("label before");
    root()->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(app.document.SelectedCount, 0);
    EXPECT_EQ(nodeAt(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(caption(), "No Waypoints selected for output - \"Save\" options DISABLED");
    for (Control c : {Control::Save, Control::SaveAs, Control::Export, Control::GoogleEarth})
        EXPECT_FALSE(enabled(c));
    EXPECT_EQ(window.windowTitle(), "untouched");
    EXPECT_EQ(window.editor().fileNameLabel()->text(), "label before");
    EXPECT_EQ(app.store.at(1).Name, "A");
}

TEST_F(MainWindowTest, FileLabelShowsTheLast65CharactersOfALongPath)
{
    load({"A"});
    // The length is 1 + 91 + 8 = 100 characters. The last 65 are therefore 57 times `p` followed
    // by "/poi.gpx", and the full path is left to the tooltip.
    const QString longPath = "/" + QString(91, 'p') + "/poi.gpx";
    ASSERT_EQ(longPath.size(), 100);
    app.document.FileName = longPath;
    // Needed because assigning the file name directly does not refresh the label.
    window.updateStatus();
    const ClickableLabel* label = window.editor().fileNameLabel();
    EXPECT_EQ(label->text(), "File:" + longPath.right(65));
    EXPECT_EQ(label->toolTip(), longPath);
    EXPECT_FALSE(label->isHidden());
}

TEST_F(MainWindowTest, SortOrdersAsPeopleReadAndAClickAfterwardsFindsTheWaypointByName)
{
    // The names cover three rules of the order: case is ignored, numbers count by value so "Cam 9"
    // precedes "Cam 10", and "É" sorts as an E, between "Charlie" and "Eve".
    load({"Charlie", "alpha", "Cam 10", "Émile", "Bravo", "Cam 9", "Eve"});
    window.sortButton().click();
    EXPECT_EQ(nodeTexts(), (QStringList{"alpha", "Bravo", "Cam 9", "Cam 10", "Charlie", "Émile", "Eve"}));
    window.tree().setCurrentItem(nodeAt(0));
    EXPECT_EQ(app.CurrentWaypoint.Name, "alpha");
    // "alpha" is node 0 after sorting but still entry 2 in the store. A node's position therefore
    // cannot serve as a store index once the tree is sorted; the waypoint has to be looked up by
    // name.
    EXPECT_EQ(app.document.CurrentIndex, 2);
    EXPECT_EQ(window.editor().box(3)->text(), "alpha");

    // The root stands for no waypoint, so selecting it has to put the selection back on the
    // current one.
    window.tree().setCurrentItem(root());
    EXPECT_EQ(window.tree().currentItem(), nodeAt(0)) << "the root keeps the current waypoint";
    EXPECT_EQ(app.store.at(1).Name, "Charlie") << "the store keeps its order";
}

TEST_F(MainWindowTest, SortAbove1000AsksAndCancelKeepsStoreOrder)
{
    // 1001 names are just enough to bring up the question. They run downwards from W1001, so the
    // first node tells whether sorting took place; the padding to four digits makes "W0001" the
    // lowest name.
    QStringList names;
    for (int i = 1001; i >= 1; --i)
        names << QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0'));
    load(names);
    ui.answers.push_back(Answer::Cancel);
    window.sortButton().click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(nodeAt(0)->text(0), "W1001");
    // The same button with the other answer shows that the cancel did not leave sorting blocked.
    ui.answers.push_back(Answer::Ok);
    window.sortButton().click();
    EXPECT_EQ(nodeAt(0)->text(0), "W0001");
}

TEST_F(MainWindowTest, YesToTheSaveQuestionThenCancellingSaveAsKeepsTheNewDocument)
{
    window.newAction()->trigger();
    ASSERT_EQ(app.document.FileName, kNewDocumentMarker);
    EXPECT_EQ(window.editor().fileNameLabel()->text(), "File:(File Un-named)");
    EXPECT_FALSE(enabled(Control::Save));
    EXPECT_TRUE(enabled(Control::SaveAs));

    // Both commands would replace the unsaved document, so both must ask first. Yes leads to Save
    // As because the document has no file yet, and the cancelled dialog must then stop the command
    // itself, or the new waypoint would be lost.
    for (QAction* command : {window.newAction(), window.openAction()}) {
        ui.answers.push_back(Answer::Yes);
        ui.saveAnswers.push_back(std::nullopt);
        command->trigger();
        EXPECT_EQ(ui.lastMessage().text, "File YOUR_NEWLY_CREATED_GPX has changed\r\nDo you want to save it?");
        EXPECT_EQ(app.document.FileName, kNewDocumentMarker);
        EXPECT_TRUE(app.document.Changed);
        EXPECT_EQ(app.store.count(), 1);
    }
    // Open gave up before reaching its own dialog.
    EXPECT_TRUE(ui.openRequests.empty());
}

TEST_F(MainWindowTest, SaveAsOntoItsOwnPathIsRefused)
{
    saveNewDocumentAs("own.gpx");
    // Answers with the file the document is already saved in. The refusal must leave the
    // document's name as it was.
    ui.saveAnswers.push_back(path("own.gpx"));
    window.action(Control::SaveAs)->trigger();
    EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                                         "Sorry, that file is not a valid destination\r\nfor a \"Save As...\" operation"}));
    EXPECT_EQ(app.document.FileName, path("own.gpx"));
}

TEST_F(MainWindowTest, SaveAsOntoAHiddenFileWarnsThenAsksToOverwrite)
{
    // A leading dot is what makes a file hidden on Unix-like systems.
    writeFile(".hidden.gpx", "old");
    window.newAction()->trigger();
    ui.saveAnswers.push_back(path(".hidden.gpx"));
    // Answers are used in the order the messages appear: Ok closes the warning, Yes confirms
    // overwriting.
    ui.answers = {Answer::Ok, Answer::Yes};
    window.action(Control::SaveAs)->trigger();
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], (Message{"WayquillEditor", MessageIcon::Warning, MessageButtons::Ok,
                                       "That is a HIDDEN file - uh?..."}));
    EXPECT_EQ(ui.messages[1], (Message{"Wayquill Editor", MessageIcon::Question, MessageButtons::YesNo,
                                       "Overwrite existing file?"}));
    EXPECT_FALSE(app.document.Changed);
    EXPECT_TRUE(enabled(Control::Save));
}

TEST_F(MainWindowTest, SaveFailureKeepsTheDocumentChanged)
{
    // Runs before the faulty file system is installed, so this first save succeeds and gives the
    // document a name.
    saveNewDocumentAs("kept.gpx");
    test::FaultyFileSystem faulty;
    // The fault is tied to the `.NEW` file that saving opens beside the target, and it reports a
    // full disk.
    faulty.failOn(test::FileOperation::Open, path("kept.gpx.NEW"), ENOSPC);
    app.fileSystem = &faulty;
    // The save above cleared the flag. It is set again so that a failed save which wrongly cleared
    // it would be noticed.
    app.document.Changed = true;
    ui.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    window.action(Control::Save)->trigger();
    EXPECT_TRUE(app.document.Changed);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().text.startsWith("Failed to write GPX file:")) << ui.lastMessage().text.toStdString();
}

TEST_F(MainWindowTest, CsvAndKmlDocumentsAreReadOnlySoSaveActsAsSaveAs)
{
    writeFile("notes.csv", "-0.1,51.5,\"Tower\",\"By the river\"\r\n");
    writeFile("map.kml", "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Document>"
                         "<Placemark><name>Pier</name><Point><coordinates>-0.1,51.5,0</coordinates></Point>"
                         "</Placemark></Document></kml>");
    for (const char* name : {"notes.csv", "map.kml"}) {
        // A CSV document opens changed, so opening the next file asks to save it first.
        ui.answers = {Answer::No};
        // Both formats can be read but are not written back in place, so the document must come up
        // read-only with Save disabled and a mark in the tooltip.
        window.openFile(path(name));
        ASSERT_EQ(app.document.FileName, path(name)) << name;
        EXPECT_TRUE(app.document.ReadOnly);
        EXPECT_FALSE(enabled(Control::Save)) << name;
        EXPECT_TRUE(window.editor().fileNameLabel()->toolTip().endsWith(" (READONLY)"));
        ui.saveAnswers.push_back(std::nullopt);
        // Requests pile up over both rounds, so the check counts one more than before rather than
        // a fixed number.
        const size_t before = ui.saveRequests.size();
        // The menu item is disabled for a read-only document; the command behind it saves as.
        SaveDocument(app);
        ASSERT_EQ(ui.saveRequests.size(), before + 1) << name;
        // The offered extension is that of GPX, whatever the source format was.
        EXPECT_EQ(ui.saveRequests.back().defaultSuffix, "gpx");
    }
}

TEST_F(MainWindowTest, ACancelledOrFailedOpenBringsTheDocumentBackReadOnlyAndChanged)
{
    const QByteArray csv = "-0.1,51.5,\"Tower\",\"By the river\"\r\n";
    writeFile("notes.csv", csv);
    writeFile("broken.gpx", "<gpx><wpt");
    // The two ways an open can come to nothing: a cancelled dialog, and a file cut off in the
    // middle of a tag. Both must end in the same restored state.
    for (const std::optional<OpenDialogResult>& answer :
         {std::optional<OpenDialogResult>(), std::optional(OpenDialogResult{path("broken.gpx"), false})}) {
        SCOPED_TRACE(answer ? "failed" : "cancelled");
        window.openFile(path("notes.csv"));
        ASSERT_TRUE(app.document.ReadOnly);
        ASSERT_TRUE(app.document.Changed) << "a CSV document opens changed";

        // No lets the command go on past the unsaved CSV to the open dialog, so the test reaches
        // the point where the old document has to be brought back.
        ui.answers = {Answer::No};
        ui.openAnswers.push_back(answer);
        window.openAction()->trigger();
        EXPECT_EQ(app.document.FileName, path("notes.csv"));
        EXPECT_TRUE(app.document.ReadOnly);
        EXPECT_TRUE(app.document.Changed);
        EXPECT_FALSE(enabled(Control::Save));
        // The helper returns a list of the rules that do not hold, so an empty list means the
        // window and its document agree.
        EXPECT_EQ(test::brokenInvariants(window), QStringList());

        // Saving asks for a new name; the source stays as it is.
        ui.saveAnswers.push_back(std::nullopt);
        const size_t asked = ui.saveRequests.size();
        SaveDocument(app);
        EXPECT_EQ(ui.saveRequests.size(), asked + 1);
        EXPECT_EQ(test::contentOf(path("notes.csv")), csv);
        // The next round opens the CSV again over this changed document.
        ui.answers = {Answer::No};
    }
}

TEST_F(MainWindowTest, RenamingAnUntickedWaypointTicksAndCountsItAndDeleteCountsFromTheNode)
{
    load({"A", "B", "C"});
    // Drops the selected count to 2, so the rename below has a tick and a count to restore.
    nodeAt(1)->setCheckState(0, Qt::Unchecked);
    window.tree().setCurrentItem(nodeAt(1));
    ASSERT_EQ(app.CurrentWaypoint.Name, "B");
    window.editor().box(3)->setText("B2");
    // Setting the text does not commit it; this call validates the box and writes the name to the
    // store and the tree.
    window.validateUserInput();
    EXPECT_EQ(nodeAt(1)->text(0), "B2");
    EXPECT_EQ(nodeAt(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(root()->checkState(0), Qt::Checked);
    EXPECT_EQ(app.document.SelectedCount, 3);
    EXPECT_EQ(caption(), "3 Waypoints currently selected for output. (3 waypoints in total).");
    EXPECT_EQ(test::brokenInvariants(window), QStringList());

    // With C unticked the count is 2 again, and deleting C must leave it at 2. Taking one off
    // regardless of the tick would give 1.
    nodeAt(2)->setCheckState(0, Qt::Unchecked);
    window.tree().setCurrentItem(nodeAt(2));
    ui.answers = {Answer::Ok};
    DeleteCurrentWaypoint(app);
    EXPECT_EQ(nodeTexts(), (QStringList{"A", "B2"}));
    EXPECT_EQ(app.document.SelectedCount, 2);
    EXPECT_EQ(test::brokenInvariants(window), QStringList());
}

TEST_F(MainWindowTest, WithNothingToGoBackToTheEditorStaysDisabledAndItsBoxesValidateNothing)
{
    writeFile("broken.gpx", "<gpx><wpt");
    // This file is well formed but its latitude of 95 lies beyond the limit of 90, so it fails on
    // its content and not on its syntax.
    writeFile("far.gpx", "<gpx><wpt lat=\"95\" lon=\"0\"><name>Far</name></wpt></gpx>");
    for (const char* name : {"", "broken.gpx", "far.gpx"}) {
        SCOPED_TRACE(name);
        // `nullopt` plays a cancelled dialog; the named files play a choice that then fails to
        // load. No earlier document exists to return to in any round.
        ui.openAnswers.push_back(*name ? std::optional(OpenDialogResult{path(name), false}) : std::nullopt);
        window.openAction()->trigger();
        EXPECT_FALSE(app.document.Loaded);
        EXPECT_FALSE(window.editor().isEnabled());
        EXPECT_EQ(test::brokenInvariants(window), QStringList());
    }
    // Drops the messages of the failed opens, so the check below sees only what validation might
    // say.
    ui.messages.clear();
    window.editor().box(3)->setText("Typed");
    EXPECT_FALSE(window.editor().rules()->rules().validateBox(Box::Name));
    window.validateUserInput();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(app.store.isEmpty());
}

TEST_F(MainWindowTest, MergeCancelledLeavesNameAndChangedFlag)
{
    saveNewDocumentAs("merge.gpx");
    // Set by hand because saving cleared it; a cancelled merge must hand the flag back as it was.
    app.document.Changed = true;
    ui.openAnswers.push_back(std::nullopt);
    window.action(Control::Merge)->trigger();
    EXPECT_EQ(app.document.FileName, path("merge.gpx"));
    EXPECT_TRUE(app.document.Changed);
    EXPECT_TRUE(app.document.Loaded);
    EXPECT_EQ(app.store.count(), 1);
}

TEST_F(MainWindowTest, ClosingRunsExit)
{
    window.newAction()->trigger();
    window.show();
    // Cancel at the save question has to reject the close event, which leaves the window on
    // screen.
    ui.answers.push_back(Answer::Cancel);
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the user kept the program running";
    EXPECT_EQ(ui.lastMessage().text, "File YOUR_NEWLY_CREATED_GPX has changed\r\nDo you want to save it?");

    // With no waypoint ticked there is nothing to write, so exit goes ahead without asking even
    // though the document is still changed.
    root()->setCheckState(0, Qt::Unchecked);
    const size_t asked = ui.messages.size();
    // In the tests the end of the program arrives as an exception, so the test process lives on
    // and can check the messages.
    EXPECT_THROW(window.exitAction()->trigger(), test::ProgramEnded);
    EXPECT_EQ(ui.messages.size(), asked) << "nothing selected: no save question";
}

TEST_F(MainWindowTest, ADroppedFileOpensAfterTheSaveQuestion)
{
    writeFile("dropped.csv", "-0.1,51.5,\"Tower\"\r\n");
    window.newAction()->trigger();
    ui.answers.push_back(Answer::No);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("dropped.csv"))});
    // As a real drag: the drop goes to the widget that accepted the drag when it entered.
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drag);
    ASSERT_TRUE(drag.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Runs whatever the drop may have left queued before the results are checked.
    QApplication::processEvents();

    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().text, "File YOUR_NEWLY_CREATED_GPX has changed\r\nDo you want to save it?");
    EXPECT_TRUE(ui.openRequests.empty()) << "the dropped file answers the open dialog";
    EXPECT_EQ(app.document.FileName, path("dropped.csv"));
    EXPECT_EQ(app.CurrentWaypoint.Name, "Tower");

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(path("picture.jpg"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // Refusing the drag as it enters is enough: Qt then does not deliver a drop of this file to
    // the window.
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowTest, ARenameInTheNameBoxRekeysItsNodeInRed)
{
    load({"Alpha", "Bravo"});
    // The first waypoint is current after loading, so the name box belongs to entry 1 and node 0.
    window.editor().box(3)->setText("Renamed");
    window.validateUserInput();
    EXPECT_EQ(app.store.at(1).Name, "Renamed");
    EXPECT_EQ(nodeTexts(), (QStringList{"Renamed", "Bravo"}));
    EXPECT_EQ(nodeAt(0)->foreground(0).color(), QColor(Qt::red));

    // The node answers to its new name: a click finds the waypoint, a check box reaches it.
    window.tree().setCurrentItem(nodeAt(1));
    window.tree().setCurrentItem(nodeAt(0));
    EXPECT_EQ(app.CurrentWaypoint.Name, "Renamed");
    nodeAt(0)->setCheckState(0, Qt::Unchecked);
    // The check box must reach the waypoint under its new name; a node still tied to the old one
    // would leave this tick unchanged.
    EXPECT_FALSE(app.store.at(1).Selected);
    EXPECT_EQ(app.document.SelectedCount, 1);
}

TEST_F(MainWindowTest, OptionsCommitTheEditorAndShowTheWaypointAgainAfterwards)
{
    load({"Alpha"});
    app.settings.MetricMode = false;
    // Shows the waypoint again so the unit label follows the setting changed just above.
    ShowCurrentWaypoint(app);
    ASSERT_EQ(window.editor().elevationUnit()->text(), "Feet");
    window.editor().box(8)->setText("Leeds");
    QString cityWhileOpen;
    whileModal([&] { window.optionsAction()->trigger(); }, [&](QDialog* dialog) {
        EXPECT_NE(qobject_cast<OptionsForm*>(dialog), nullptr);
        EXPECT_TRUE(isProgramIcon(dialog->windowIcon()));
        // Read while the dialog is open, which proves that the typed city was committed before the
        // dialog appeared and not after it closed.
        cityWhileOpen = app.store.at(1).City;
        // Changes the setting directly while the dialog is open. The dialog is then cancelled, so
        // "Metres" below shows that the waypoint is displayed again whichever way it ends.
        app.settings.MetricMode = true;
    });
    EXPECT_EQ(cityWhileOpen, "Leeds");
    EXPECT_EQ(window.editor().elevationUnit()->text(), "Metres");
    EXPECT_TRUE(isProgramIcon(window.windowIcon()));
}

TEST_F(MainWindowTest, TheProductPictureCommitsTheEditorThenShowsTheAboutBox)
{
    load({"Alpha"});
    window.show();
    window.editor().box(8)->setText("York");
    QString cityWhileOpen;
    // A real mouse click on the picture, so the path from the label to the About box is tested and
    // not just the command.
    whileModal([&] { QTest::mouseClick(window.editor().picture(), Qt::LeftButton); }, [&](QDialog* dialog) {
        EXPECT_NE(qobject_cast<AboutForm*>(dialog), nullptr);
        EXPECT_TRUE(isProgramIcon(dialog->windowIcon()));
        cityWhileOpen = app.store.at(1).City;
    });
    EXPECT_EQ(cityWhileOpen, "York");
}

// Notes whether a loading window was in sight at each dialog and each time events ran.
class LoadingWatcher : public test::ScriptedUserInterface {
public:
    // Must be set before the first dialog or pause, since the search for loading windows goes
    // through it.
    const QWidget* window = nullptr;
    QStringList seen;

    bool loadingWindowShown() const
    {
        const QList<LoadingForm*> forms = window->findChildren<LoadingForm*>();
        return std::any_of(forms.cbegin(), forms.cend(), [](const LoadingForm* f) { return f->isVisible(); });
    }
    Answer showMessage(const Message& message) override
    {
        // Noted before the scripted answer is given, so the entry describes the screen as the
        // message opens.
        seen << (loadingWindowShown() ? "loading behind message" : "message");
        return ScriptedUserInterface::showMessage(message);
    }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) override
    {
        seen << (loadingWindowShown() ? "loading behind open dialog" : "open dialog");
        return ScriptedUserInterface::askOpenFile(request);
    }
    void processEvents() override
    {
        ScriptedUserInterface::processEvents();
        // Repeated pauses under the same loading window become one entry, so the result does not
        // depend on how often reading lets events run.
        if (loadingWindowShown() && (seen.isEmpty() || seen.back() != "loading"))
            seen << "loading";
    }
};

TEST(LoadingWindowTest, ItShowsOnlyWhileAFileIsReadAndNeverBehindADialogThatWaits)
{
    QTemporaryDir dir;
    QByteArray waypoints;
    for (int i = 1; i <= 25; ++i)
        waypoints += "<wpt lat=\"51.0\" lon=\"1.0\"><name>Stop " + QByteArray::number(i) + "</name></wpt>";
    const QString path = test::writeFile(QDir(dir.path()).filePath("stops.gpx"),
                                         "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                                         "creator=\"Wayquill Editor\" version=\"1.1\">" + waypoints + "</gpx>");
    // Leaves the file readable but not writable, which brings up the read-only warning before the
    // loading starts.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    LoadingWatcher ui;
    MainWindow window(ui);
    ui.window = &window;
    window.show();

    // Cancelled: nothing is read, so nothing says so.
    ui.openAnswers = {std::nullopt};
    window.openAction()->trigger();
    EXPECT_EQ(ui.seen, QStringList{"open dialog"});

    // A read-only file: its warning comes first, with nothing behind it, then the reading.
    ui.seen.clear();
    ui.openAnswers = {OpenDialogResult{path, false}};
    window.openAction()->trigger();
    ASSERT_EQ(window.app().store.count(), 25);
    EXPECT_EQ(ui.seen, (QStringList{"open dialog", "message", "loading"}));
    EXPECT_EQ(ui.messageTexts(), QStringList{"File is READONLY..."});
    // Neither the loading window nor a modal dialog may outlast the command.
    EXPECT_FALSE(ui.loadingWindowShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(LoadingFormTest, ABurstOfProgressShowsItsFirstTextAtOnceAndItsLastSoonAfter)
{
    LoadingForm form(nullptr);
    // No events run inside this loop, so a delayed update cannot take effect until the wait below.
    // The label must therefore still show the first text after 1000 calls.
    for (int count = 1; count <= 1000; ++count)
        form.setProgress(QStringLiteral("Total Waypoints: %1").arg(count));
    EXPECT_EQ(form.progressLabel()->text(), "Total Waypoints: 1");
    // Runs events until the last text appears and returns as soon as it does; 5000 milliseconds is
    // just the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.progressLabel()->text() == "Total Waypoints: 1000"; },
                                5000));
}

} // namespace
} // namespace wq
