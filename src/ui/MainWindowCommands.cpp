/*
 * Connects the window's menu commands to the functions that carry them out on the shared
 * AppContext, and supplies the dialogs through which those functions ask their questions.
 * buildCommands makes the connections, so the actions, the tree and the editor must exist before
 * it runs. The exports and the sending to a unit go through run methods, which pass callbacks that
 * open a dialog over this window. The map window is made when it is first shown and kept from then
 * on, the menu command's check mark and the window's visibility following each other.
 */
#include "ui/MainWindow.h"

#include "app/FileCommands.h"
#include "app/GpiCollectionExport.h"
#include "app/SendToUnit.h"
#include "context/WaypointOperations.h"
#include "formats/gpi/GpiExport.h"
#include "formats/kml/KmlWriter.h"
#include "shell/DesktopApplications.h"
#include "ui/AboutForm.h"
#include "ui/ClickableLabel.h"
#include "ui/CollectionExportDialog.h"
#include "ui/EditorFrame.h"
#include "ui/GpiExportDialog.h"
#include "ui/GpiIconImage.h"
#include "ui/MapWindow.h"
#include "ui/SendToUnitDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QShortcut>
#include <QTreeWidget>
#include <QUrl>

namespace wq {

namespace {

// Gives nullopt on success and otherwise the cause to report. Success means that the desktop took
// the request; the viewer itself may still fail to start or to read the file.
std::optional<QString> openInDesktopViewer(const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return std::nullopt;
    return viewerFailureCause(path);
}

} // namespace

void MainWindow::buildCommands()
{
    // Takes a plain function pointer, so it fits functions whose one parameter is the context. The
    // pointer is captured by value, since the parameter is gone by the time the action fires.
    auto on = [this](QAction* a, void (*command)(AppContext&)) {
        connect(a, &QAction::triggered, this, [this, command] { command(app_); });
    };
    on(new_, &NewDocument);
    connect(open_, &QAction::triggered, this, &MainWindow::runOpen);
    connect(actions_[Control::Save], &QAction::triggered, this, [this] { SaveDocument(app_); });
    connect(actions_[Control::SaveAs], &QAction::triggered, this, [this] { SaveDocumentAs(app_); });
    on(actions_[Control::Export], &ExportKml);
    connect(exportGpi_, &QAction::triggered, this, &MainWindow::runExportGpi);
    connect(exportCollection_, &QAction::triggered, this, &MainWindow::runExportCollection);
    connect(sendToUnit_, &QAction::triggered, this, &MainWindow::runSendToUnit);
    // toggled, unlike triggered, also fires when setChecked changes the mark from code. Closing
    // the map by itself therefore comes round to showMap(false), and it ends there because an
    // unchanged mark emits nothing.
    connect(map_, &QAction::toggled, this, &MainWindow::showMap);
    on(actions_[Control::Merge], &MergeDocument);
    connect(exit_, &QAction::triggered, this, &MainWindow::runExit);
    on(actions_[Control::DeleteWaypoint], &DeleteCurrentWaypoint);
    // Delete in the tree is Edit|Delete WayPoint; in the boxes it stays the key that deletes text.
    auto* deleteInTree = new QShortcut(QKeySequence(Qt::Key_Delete), tree_);
    // The default context is the whole window, which would take the key away from the text boxes.
    deleteInTree->setContext(Qt::WidgetShortcut);
    connect(deleteInTree, &QShortcut::activated, this, [this] {
        // Looked up at each key press, so the key obeys the command's present state; a control
        // without a command yields nullptr here.
        if (QAction* command = actions_[Control::DeleteWaypoint]; command->isEnabled())
            command->trigger();
    });
    on(actions_[Control::AddWaypoint], &AddWaypoint);
    connect(options_, &QAction::triggered, this, &MainWindow::runOptions);
    connect(actions_[Control::GoogleEarth], &QAction::triggered, this,
            [this] { ViewInGoogleEarth(app_, openInDesktopViewer); });
    connect(about_, &QAction::triggered, this, &MainWindow::showAbout);
    connect(editor_->picture(), &ClickableLabel::clicked, this, &MainWindow::showAbout);
}

void MainWindow::runOpen()
{
    OpenDocument(app_);
}

void MainWindow::runExit()
{
    // Exit may end the program at once: the window's place is kept before it asks.
    rememberPlacement();
    ExitProgram(app_);
}

void MainWindow::runOptions()
{
    // No dialog opens while the document is busy. Otherwise the editor is committed before the
    // dialog, and the waypoint is shown again after it.
    if (app_.document.Busy) {
        app_.ui.beep();
        return;
    }
    CommitEditorForDialog(app_);
    showOptionsDialog();
    ShowCurrentWaypoint(app_);
}

void MainWindow::runExportGpi()
{
    ExportGpi(app_, storage_, [this](const GpiExportProposal& proposal) {
        return askGpiExportChoices(proposal, this);
    });
}

void MainWindow::runExportCollection()
{
    ExportGpiCollection(
        app_, storage_, [this](const GpiCollectionProposal& proposal) { return askGpiCollection(proposal, this); },
        &loadGpiIcon);
}

// The open document's waypoints, or a collection of files: asked when there is a document to send
// and a unit to send it to.
void MainWindow::runSendToUnit()
{
    // A busy document skips the search for a unit and the question below, and goes on to the
    // collection branch.
    if (!app_.document.Busy && !garminUnitConnected(app_, *volumes_))
        return;
    const auto chooseUnit = [this](const QList<GarminUnit>& units, const QString& fileName) {
        return askGarminUnit(units, fileName, this);
    };
    // No is also the answer when nothing is asked, which leads straight to the collection. Cancel
    // matches neither branch below, so nothing is sent.
    Answer source = Answer::No;
    if (actions_[Control::Export]->isEnabled() && !app_.document.Busy)
        source = app_.ui.message(MessageIcon::Question,
                                 QStringLiteral("Send the open document to the unit?\r\n\r\n"
                                                "Yes: its waypoints selected for output, as one file.\r\n"
                                                "No: a collection of files (a folder, or several files), "
                                                "each a category of one file."),
                                 MessageButtons::YesNoCancel);
    if (source == Answer::Yes)
        SendToGarminUnit(
            app_, storage_, *volumes_,
            [this](const GpiExportProposal& proposal) { return askGpiExportChoices(proposal, this); }, chooseUnit);
    else if (source == Answer::No)
        SendCollectionToGarminUnit(
            app_, storage_, *volumes_,
            [this](const GpiCollectionProposal& proposal) { return askGpiCollection(proposal, this); }, chooseUnit,
            &loadGpiIcon);
}

void MainWindow::showMap(bool shown)
{
    // Hiding a map that was never shown must not create it.
    if (!mapWindow_) {
        if (!shown)
            return;
        mapWindow_ = new MapWindow(app_, *editor_, storage_, this);
        // F5 closes the map from its own window too.
        mapWindow_->addAction(map_);
        connect(mapWindow_, &MapWindow::shownChanged, map_, &QAction::setChecked);
    }
    mapWindow_->setVisible(shown);
    if (shown) {
        mapWindow_->raise();
        mapWindow_->activateWindow();
    }
}

void MainWindow::showAbout()
{
    if (app_.document.Busy) {
        app_.ui.beep();
        return;
    }
    if (app_.document.Loaded)
        validateUserInput();
    AboutForm about(this);
    about.exec();
}

} // namespace wq
