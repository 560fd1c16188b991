/*
 * Drives a real main window with scripted answers to check what carries over through a settings
 * store from one window to the next: the recent files list, the starting folder of each kind of
 * dialog, and the window's placement and splitter. A test acts on the fixture's window, then in
 * most cases builds another MainWindow on the same MemorySettingsStorage to see what it picks up.
 * Answers to dialogs and questions are queued on the scripted interface before the action that
 * asks for them. The documents are real files in a temporary folder.
 */
#include "app/CommandLine.h"
#include "app/WindowPlacement.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QSplitter>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Windows sharing one settings store, as one run of the program after another would.
class RememberingTest : public testing::Test {
protected:
    // The order of these members matters: window is given ui and storage, so both are built before
    // it and destroyed after it, and app refers into window.
    QTemporaryDir dir;
    MemorySettingsStorage storage;
    test::ScriptedUserInterface ui;
    MainWindow window{ui, storage};
    AppContext& app = window.app();

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The single waypoint is named after the file, so a test can tell from CurrentWaypoint.Name
    // which file is loaded.
    QString gpx(const QString& name) const { return test::writeFile(path(name), test::gpxWith(name.toLatin1())); }

    QList<QAction*> entries() const { return window.recentFilesMenu()->actions(); }
    // The tooltips are compared rather than the texts, because a text carries a number key and
    // doubled ampersands while the tooltip is the plain full path.
    QStringList recentToolTips() const
    {
        QStringList tips;
        for (const QAction* entry : entries())
            tips << entry->toolTip();
        return tips;
    }
};

TEST_F(RememberingTest, OpenedAndSavedFilesComeFirstEightAtMostEachOnceWithThePathAsTooltip)
{
    // Under Merge, above the separator before Exit.
    const auto* file = qobject_cast<QMenu*>(window.recentFilesMenu()->parent());
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(window.recentFilesMenu()->menuAction());
    ASSERT_GT(at, 0);
    EXPECT_EQ(items[at]->text(), "Recent Files");
    EXPECT_EQ(items[at - 1]->objectName(), "mnuImportFile");
    EXPECT_TRUE(items[at + 1]->isSeparator());
    EXPECT_FALSE(window.recentFilesMenu()->menuAction()->isEnabled()) << "nothing to offer yet";
    // Nine files for a list of eight: poi9, opened last, comes first and poi1 drops out.
    for (int i = 1; i <= 9; ++i)
        window.openFile(gpx(QStringLiteral("poi%1.gpx").arg(i)));
    EXPECT_EQ(recentToolTips(), (QStringList{path("poi9.gpx"), path("poi8.gpx"), path("poi7.gpx"), path("poi6.gpx"),
                                             path("poi5.gpx"), path("poi4.gpx"), path("poi3.gpx"), path("poi2.gpx")}));
    EXPECT_EQ(entries().front()->text(), "&1 poi9.gpx");

    // Opening poi5 again moves it from fifth place to the front instead of adding it twice. Save
    // As then puts the new name before it, giving A & B, poi5, poi9; the list was full, so poi2
    // falls off the end and the size stays at eight.
    window.openFile(path("poi5.gpx"));
    ui.saveAnswers.push_back(path("A & B.gpx"));
    window.action(Control::SaveAs)->trigger();
    ASSERT_EQ(app.document.FileName, path("A & B.gpx"));
    const QStringList tips = recentToolTips();
    EXPECT_EQ(tips.mid(0, 3), (QStringList{path("A & B.gpx"), path("poi5.gpx"), path("poi9.gpx")}));
    EXPECT_EQ(tips.size(), 8);
    EXPECT_EQ(tips.count(path("poi5.gpx")), 1);
    EXPECT_EQ(entries().front()->text(), "&1 A && B.gpx") << "an ampersand is shown, not taken as a key";

    // A failed open adds nothing.
    test::writeFile(path("broken.gpx"), "<gpx><wpt");
    // The text stops inside the wpt tag, so it is not well-formed XML. Comparing the whole list
    // would also show a mere change of order.
    window.openFile(path("broken.gpx"));
    EXPECT_EQ(recentToolTips(), tips);

    // The next window offers the same list.
    MainWindow next(ui, storage);
    EXPECT_EQ(next.recentFilesMenu()->actions().size(), 8);
    EXPECT_EQ(next.recentFilesMenu()->actions().front()->toolTip(), path("A & B.gpx"));
}

TEST_F(RememberingTest, AChosenFileOpensAfterTheSaveQuestionAndAMissingOneLeavesTheListWithAMessage)
{
    window.openFile(gpx("harbour.gpx"));
    window.openFile(gpx("museum.gpx"));
    // A new document counts as changed at once, which is what makes the next open ask about
    // saving. museum.gpx was opened last, so harbour.gpx stands second, at index 1.
    window.newAction()->trigger();
    ASSERT_TRUE(app.document.Changed);
    QAction* harbour = entries().at(1);
    ASSERT_EQ(harbour->toolTip(), path("harbour.gpx"));

    ui.answers = {Answer::Cancel};
    harbour->trigger();
    EXPECT_EQ(ui.lastMessage().text, "File YOUR_NEWLY_CREATED_GPX has changed\r\nDo you want to save it?");
    EXPECT_EQ(app.document.FileName, kNewDocumentMarker) << "Cancel keeps the new document";

    // The same action is triggered again, so the cancelled attempt must have left the menu's
    // entries in place.
    ui.answers = {Answer::No};
    harbour->trigger();
    EXPECT_EQ(app.document.FileName, path("harbour.gpx"));
    EXPECT_EQ(app.CurrentWaypoint.Name, "harbour.gpx");
    EXPECT_TRUE(ui.openRequests.empty()) << "no open dialog";
    EXPECT_EQ(recentToolTips(), (QStringList{path("harbour.gpx"), path("museum.gpx")}));

    ASSERT_TRUE(QFile::remove(path("museum.gpx")));
    // Set by hand so that a save question would be due. Exactly one message, counted from a
    // cleared list, shows that the missing file is noticed before that question is asked.
    app.document.Changed = true;
    ui.messages.clear();
    entries().at(1)->trigger();
    ASSERT_EQ(ui.messages.size(), 1u) << "no save question for a file that cannot be opened";
    EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok,
                                         "The file\r\n" + path("museum.gpx")
                                             + "\r\nno longer exists. It is taken off the Recent Files list."}));
    EXPECT_EQ(recentToolTips(), (QStringList{path("harbour.gpx")}));
    EXPECT_EQ(app.document.FileName, path("harbour.gpx"));
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(RememberingTest, FilesFromTheCommandLineAndDroppedFilesCountToo)
{
    handleCommandLine(app, parseCommandLine({gpx("named.gpx")}));
    ASSERT_EQ(app.document.FileName, path("named.gpx"));
    EXPECT_EQ(recentToolTips(), (QStringList{path("named.gpx")}));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(gpx("dropped.gpx"))});
    // Enter comes before drop, as in a real drag. The events are handled directly by sendEvent,
    // and processEvents then lets anything the drop has queued run before the list is read.
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drag);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QApplication::processEvents();
    EXPECT_EQ(recentToolTips(), (QStringList{path("dropped.gpx"), path("named.gpx")}));
}

TEST_F(RememberingTest, EachKindOfDialogStartsInTheFolderLastUsedForIt)
{
    QDir(dir.path()).mkpath("maps");
    QDir(dir.path()).mkpath("out");
    QDir(dir.path()).mkpath("kml");
    QDir(dir.path()).mkpath("pictures");
    ui.openAnswers.push_back(OpenDialogResult{test::writeFile(path("maps/poi.gpx"), test::gpxWith("Pier")), false});
    window.openAction()->trigger();
    ASSERT_EQ(app.document.FileName, path("maps/poi.gpx"));

    ui.saveAnswers.push_back(path("out/copy.gpx"));
    window.action(Control::SaveAs)->trigger();
    EXPECT_EQ(ui.saveRequests.back().initialDirectory, path("maps")) << "a first save starts where files were opened";
    // The copy has just gone to out, yet the export still starts in maps, so an export does not
    // borrow the folder of saves. The nullopt cancels the dialog, and this first export therefore
    // leaves no folder of its own.
    ui.saveAnswers.push_back(std::nullopt);
    window.action(Control::Export)->trigger();
    EXPECT_EQ(ui.saveRequests.back().initialDirectory, path("maps"));
    ui.saveAnswers.push_back(path("kml/copy.kml"));
    ui.answers = {Answer::Ok};
    window.action(Control::Export)->trigger();
    ui.openAnswers.push_back(OpenDialogResult{test::writeFile(path("pictures/a.jpg"), "jpeg"), false});
    window.editor().linkFileButton()->click();

    // Remembered for the next run; a cancelled dialog changes nothing.
    test::ScriptedUserInterface nextUi;
    // The store now holds a folder for each kind: maps for opening, out for saving, kml for
    // exports and pictures for linked files. The second window has its own scripted interface, so
    // its requests are counted from zero.
    MainWindow next(nextUi, storage);
    nextUi.saveAnswers = {std::nullopt, std::nullopt};
    nextUi.openAnswers = {std::nullopt, std::nullopt};
    next.openAction()->trigger();
    next.openFile(path("out/copy.gpx"));
    next.action(Control::SaveAs)->trigger();
    next.action(Control::Export)->trigger();
    next.editor().linkFileButton()->click();
    ASSERT_EQ(nextUi.openRequests.size(), 2u);
    EXPECT_EQ(nextUi.openRequests[0].initialDirectory, path("maps"));
    EXPECT_EQ(nextUi.openRequests[1].initialDirectory, path("pictures"));
    ASSERT_EQ(nextUi.saveRequests.size(), 2u);
    EXPECT_EQ(nextUi.saveRequests[0].initialDirectory, path("out"));
    EXPECT_EQ(nextUi.saveRequests[1].initialDirectory, path("kml"));

    // A folder that is gone is not offered.
    ASSERT_TRUE(QDir(path("kml")).removeRecursively());
    nextUi.saveAnswers = {std::nullopt};
    next.action(Control::Export)->trigger();
    // With kml gone the export falls back to the folder for opening. That is still maps although
    // this window has loaded copy.gpx from out, because openFile was given a path and no open
    // dialog was answered.
    EXPECT_EQ(nextUi.saveRequests.back().initialDirectory, path("maps"));
}

// Ends the first window as Exit does and opens the next one on the same store.
class PlacementTest : public RememberingTest {
protected:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void exitWith(MainWindow& w)
    {
        // Leaving through Exit arrives here as an exception, so the test process goes on and can
        // read what was stored. The window object still exists afterwards.
        EXPECT_THROW(w.exitAction()->trigger(), test::ProgramEnded);
    }
};

TEST_F(PlacementTest, TheWindowReopensWhereItWasClampedToTheScreenThere)
{
    window.show();
    QApplication::processEvents();
    // Off the corner of the free area, so that a restored place can be told from a default one.
    // Reopening there unclamped takes a free area of at least 730 x 550, that is 30 + 700 by 50 +
    // 500.
    const QRect where(available().topLeft() + QPoint(30, 50), QSize(700, 500));
    window.setGeometry(where);
    QApplication::processEvents();
    exitWith(window);
    ASSERT_TRUE(loadWindowPlacement(storage));
    EXPECT_EQ(loadWindowPlacement(storage)->geometry, where);
    EXPECT_FALSE(loadWindowPlacement(storage)->maximised);

    {
        MainWindow next(ui, storage);
        next.show();
        QApplication::processEvents();
        EXPECT_EQ(next.geometry(), where);
    }

    // Placed off the screen there is now, and larger than it: moved and shrunk onto it.
    storeWindowPlacement(storage, WindowPlacement{QRect(available().right() - 100, -300, 5000, 4000), false, {}});
    // The stored rectangle begins 100 short of the right edge and at y -300. The check uses
    // frameGeometry, so the title bar and borders have to fit on the screen too, not just the
    // contents.
    MainWindow moved(ui, storage);
    moved.show();
    QApplication::processEvents();
    EXPECT_TRUE(available().contains(moved.frameGeometry())) << moved.frameGeometry().x();
}

TEST_F(PlacementTest, AMaximisedWindowReopensMaximisedAndKeepsItsNormalPlace)
{
    // Low enough below the top for any title bar.
    const QRect normal(available().topLeft() + QPoint(10, 50), QSize(640, 480));
    storeWindowPlacement(storage, WindowPlacement{normal, true, {}});
    // This window is maximised straight from the store, so the normal place it writes on exit has
    // to come from what was loaded and not from its size on the screen.
    MainWindow next(ui, storage);
    next.show();
    QApplication::processEvents();
    EXPECT_TRUE(next.isMaximized());
    exitWith(next);
    ASSERT_TRUE(loadWindowPlacement(storage));
    EXPECT_EQ(loadWindowPlacement(storage)->geometry, normal);
    EXPECT_TRUE(loadWindowPlacement(storage)->maximised);
}

TEST_F(PlacementTest, TheSplitterReopensWhereItWas)
{
    window.show();
    QApplication::processEvents();
    const QList<int> sizes = window.splitter().sizes();
    // What one pane gains the other loses, so the total stays the same and the splitter has no
    // reason to rescale the sizes. Only the second pane's width is looked up in the store, and the
    // first takes the rest.
    window.splitter().setSizes({sizes[0] + 120, sizes[1] - 120});
    QApplication::processEvents();
    exitWith(window);
    EXPECT_EQ(loadWindowPlacement(storage)->editorWidth, sizes[1] - 120);

    MainWindow next(ui, storage);
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(next.splitter().sizes(), (QList<int>{sizes[0] + 120, sizes[1] - 120}));
}

} // namespace
} // namespace wq
