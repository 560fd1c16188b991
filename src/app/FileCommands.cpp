/*
 * Carries out the file and waypoint commands on one AppContext, which holds the document state,
 * the waypoint store, the view and the user interface. Opening and merging go down to
 * OpenFileWorker, which checks the path and picks a reader; afterwards an empty document.FileName
 * tells the callers that nothing was opened. Saving ends in WriteGPX, and a save that succeeded
 * shows in the document's name and flags, which the save questions examine. Because steps talk to
 * each other through this shared state, the order in which fields are set, cleared and put back
 * matters.
 */
#include "app/FileCommands.h"

#include "context/WaypointOperations.h"
#include "formats/csv/CsvReader.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "formats/kml/KmlReader.h"
#include "platform/FileSystem.h"
#include "text/TextHelpers.h"

#include <QFileInfo>
#include <array>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Callers return at once when this gives true; the beep is the only sign the user gets.
bool busy(AppContext& app)
{
    if (app.document.Busy)
        app.ui.beep();
    return app.document.Busy;
}

// A new document carries the marker in place of a path until Save As gives it one, so SaveDocument
// has to send it there.
bool unnamed(const DocumentState& doc)
{
    return doc.FileName == kNewDocumentMarker;
}

void enable(AppContext& app, std::initializer_list<Control> controls, bool on)
{
    for (Control c : controls)
        app.view.setEnabled(c, on);
}

// The state every opening starts from.
void forgetDocument(AppContext& app)
{
    // The store and the counts are left alone, so that OpenDocument can return to the old
    // waypoints when its dialog is cancelled.
    DocumentState& doc = app.document;
    doc.FileName.clear();
    doc.Loaded = false;
    doc.ReadOnly = false;
    app.view.setEnabled(Control::Merge, false);
    doc.Changed = false;
}

// "File ... has changed / Do you want to save it?"; Yes saves (Save As for an unnamed document).
Answer askToSaveChanges(AppContext& app)
{
    DocumentState& doc = app.document;
    const Answer answer = app.ui.message(
        MessageIcon::Question,
        QStringLiteral("File ") + doc.FileName + QStringLiteral(" has changed") + kCrLf
            + QStringLiteral("Do you want to save it?"),
        MessageButtons::YesNoCancel);
    if (answer == Answer::Yes) {
        if (unnamed(doc))
            SaveDocumentAs(app);
        else
            SaveDocument(app);
    }
    // The answer comes back as given, whether or not the save went through; callers must look at
    // the document to find out.
    return answer;
}

// Gives false when the command must stop: the user cancelled, or chose to save and the save
// did not happen (a cancelled dialog or a failed write).
bool saveQuestionAllowsGoingOn(AppContext& app)
{
    const DocumentState& doc = app.document;
    const Answer answer = askToSaveChanges(app);
    if (answer == Answer::Cancel)
        return false;
    // After Yes, a save that went through leaves a document that is named, writable and unchanged.
    // If the Save As dialog of a new document is cancelled, the marker is still there and the
    // result is false.
    return answer == Answer::No || !(unnamed(doc) || doc.ReadOnly || doc.Changed);
}

// The window after a file was opened.
void showOpenedDocument(AppContext& app, bool deleteEnabled)
{
    app.document.Loaded = true;
    BuildTree(app, false);
    ShowCurrentWaypoint(app);
    app.view.setEnabled(Control::EditorFrame, true);
    // The store counts from 1, and an empty one has no first waypoint to select. The tree has to
    // be built before a node in it can be selected.
    if (!app.store.isEmpty())
        app.view.selectTreeNode(app.store.at(1).Name);
    app.view.setEnabled(Control::Tree, true);
    app.view.setEnabled(Control::DeleteWaypoint, deleteEnabled);
    enable(app, {Control::Merge, Control::AddWaypoint, Control::Save, Control::SaveAs, Control::Export,
                 Control::GoogleEarth},
           true);
    // Waypoints from a file start with locked coordinates; NewDocument and AddWaypoint unlock them
    // for a fresh one.
    app.view.setCoordinatesLocked(true);
    app.view.updateStatus();
}

// The window without a document.
void closeDocument(AppContext& app)
{
    enable(app, {Control::EditorFrame, Control::DeleteWaypoint, Control::AddWaypoint, Control::Save,
                 Control::SaveAs, Control::Merge, Control::Export, Control::GoogleEarth, Control::Tree},
           false);
    // The store is emptied before fillTree, so that the tree is drawn from nothing. FileName and
    // the flags are not touched here; the failure branches of RunLoadingStep and OpenNamedFile
    // reset them.
    app.store.clear();
    app.document.WaypointCount = 0;
    app.document.CurrentIndex = 0;
    app.document.SelectedCount = 0;
    app.view.fillTree(app.store, false);
    app.view.updateStatus();
}

// Takes the path from the document, so it has to be called before a failed opening clears
// FileName.
void showAccessError(AppContext& app, int number, const QString& description)
{
    app.ui.message(MessageIcon::Critical, QStringLiteral("Error accessing file:") + kCrLf
                                              + app.document.FileName + kCrLf + QStringLiteral("Error=")
                                              + QString::number(number) + kCrLf + description);
}

// The loading window is up for the guard's life.
class LoadingWindow {
public:
    explicit LoadingWindow(DocumentView& view) : view_(view) { view_.setLoadingWindowVisible(true); }
    // Hides the window also when the reader gives false or an exception passes through.
    ~LoadingWindow() { view_.setLoadingWindowVisible(false); }
    // A copy would hide the window at its own end, while the reader may still be at work.
    LoadingWindow(const LoadingWindow&) = delete;
    LoadingWindow& operator=(const LoadingWindow&) = delete;

private:
    DocumentView& view_;
};

using Reader = bool (*)(AppContext&);

// Readers by the upper-cased end of the file name; anything else is read as GPX.
struct ReaderEntry {
    // Upper case, dot included and four characters long, because it is compared with the last four
    // characters of the upper-cased name.
    QLatin1StringView extension;
    Reader read;
};
constexpr std::array kReaders{
    ReaderEntry{QLatin1StringView(".CSV"), &OpenCSV},
    ReaderEntry{QLatin1StringView(".KML"), &OpenKML},
    ReaderEntry{QLatin1StringView(".GPI"), &OpenGPI},
};

// Only now is a file read: the window that tells so is not left behind the open dialog or a
// message before it.
bool readWith(AppContext& app, Reader read)
{
    const LoadingWindow loading(app.view);
    return read(app);
}

bool readByExtension(AppContext& app, const FileAttributes& attributes)
{
    DocumentState& doc = app.document;
    // "shops.Csv" gives ".CSV" and finds its entry. An .xml file matches none and goes on to the
    // GPX reader below.
    const QString ending = doc.FileName.right(4).toUpper();
    for (const ReaderEntry& entry : kReaders) {
        if (ending == entry.extension) {
            app.ui.processEvents();
            // The program never writes these formats back.
            if (!doc.Merging)
                doc.ReadOnly = true;
            return readWith(app, entry.read);
        }
    }
    // A write-protected GPX file is still read, but ReadOnly makes a later Save turn into Save As.
    // This is set during a merge too; MergeDocument puts the old value back at its end.
    if (attributes.readOnly) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("File is READONLY..."));
        doc.ReadOnly = true;
    }
    app.ui.processEvents();
    return readWith(app, &OpenGPX);
}

} // namespace

// The path goes into doc.FileName before the checks, because the readers and showAccessError get
// nothing but the context. After false it may still hold the refused path, which is why
// RunLoadingStep and OpenNamedFile clear it.
bool OpenFileWorker(AppContext& app, const QString& path)
{
    DocumentState& doc = app.document;
    bool readOnlyTicked = false;
    if (!path.isEmpty()) {
        doc.FileName = path;
    } else {
        OpenDialogRequest request;
        request.title = QStringLiteral("Open existing .GPX/.CSV/.KML file");
        request.filter = QStringLiteral("All supported files|*.gpx;*.csv;*.kml;*.xml;*.gpi|GPX files (*.gpx)|*.gpx|")
                         + QStringLiteral("Garmin CSV files (*.csv)|*.csv|Google Earth files(*.kml)|*.kml|"
                                          "XML files (*.xml)|*.xml|Garmin POI files (*.gpi)|*.gpi");
        request.filterIndex = 1;
        request.offerReadOnlyBox = true;
        const std::optional<OpenDialogResult> chosen = app.ui.askOpenFile(request);
        // A cancelled dialog gives false without a message, as does a path that is empty once it
        // has been completed.
        if (!chosen)
            return false;
        doc.FileName = chosen->path;
        readOnlyTicked = chosen->readOnlyTicked;
    }
    doc.FileName = FullStoredPath(doc.FileName);
    if (doc.FileName.isEmpty())
        return false;

    const AttributesResult attributes = readFileAttributes(doc.FileName);
    if (attributes.error) {
        // A missing file is refused without a message here; handleCommandLine and the collection's
        // reader tell of it in their own words.
        if (!attributes.error->isMissingFile())
            showAccessError(app, attributes.error->number, attributes.error->description);
        return false;
    }
    const FileAttributes& a = attributes.attributes;
    if (a.system) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("Sorry, that is a SYSTEM file"));
        return false;
    }
    // A hidden file is announced but still goes on to its reader, whereas a system file is
    // refused.
    if (a.hidden) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("That is a HIDDEN file ..."));
    } else if (a.directory) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("Sorry, that is a DIRECTORY, not a file"));
        return false;
    }
    // The length is that of the completed path: C:/a.gpx has eight characters and passes, one
    // character less is refused with error number 0.
    if (doc.FileName.size() < 8) {
        showAccessError(app, 0, QString());
        return false;
    }
    // During a merge ReadOnly belongs to the document that receives the waypoints, so the box in
    // the dialog must not change it.
    if (!doc.Merging)
        doc.ReadOnly = readOnlyTicked;
    return readByExtension(app, a);
}

// The empty path makes the worker ask with its dialog. There is no result: callers tell success
// from failure by doc.FileName, which is empty after a failure.
void RunLoadingStep(AppContext& app)
{
    app.view.setLoadingProgress(QStringLiteral(".."));
    if (OpenFileWorker(app, QString())) {
        app.document.Loaded = true;
        app.view.setEnabled(Control::Merge, true);
    } else {
        app.document.FileName.clear();
        app.document.Changed = false;
        app.document.Loaded = false;
        app.document.ReadOnly = false;
    }
    app.ui.processEvents();
}

bool OpenNamedFile(AppContext& app, const QString& path)
{
    DocumentState& doc = app.document;
    // The old document's state is dropped at once, without a question about unsaved changes.
    forgetDocument(app);
    const bool opened = OpenFileWorker(app, path);
    if (opened) {
        doc.Loaded = true;
        app.view.setEnabled(Control::Merge, true);
    } else {
        doc.FileName.clear();
        doc.Changed = false;
        doc.Loaded = false;
        doc.ReadOnly = false;
    }
    if (!doc.FileName.isEmpty()) {
        // Deleting is offered from two waypoints on, so that one remains.
        showOpenedDocument(app, doc.WaypointCount >= 2);
        return true;
    }
    closeDocument(app);
    return false;
}

// Looks at the file name alone, not at its folders, and only cautions: the callers go on to write
// whatever it finds. Phrases match anywhere in the upper-cased name, so "Speedcams.gpx" is caught
// by SPEED, and one digit is enough, as in "route66.gpx".
void CheckPoiLoaderFileName(AppContext& app, const QString& path)
{
    const QString name = QFileInfo(path).fileName().toUpper();
    static const QStringList phrases{"REDLIGHT", "GATSO", "MOBILE", "SPECS", "SPEED", "SAFETY", "CAMERA"};
    bool special = std::any_of(phrases.cbegin(), phrases.cend(),
                               [&name](const QString& phrase) { return name.contains(phrase); });
    special = special || std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (special) {
        app.ui.message(MessageIcon::Information,
                       QStringLiteral("CAUTION: Filename \"") + name + QStringLiteral("\"") + kCrLf
                           + QStringLiteral("contains a phrase or characters of special significance to POI Loader!"));
    }
}

void NewDocument(AppContext& app)
{
    if (busy(app))
        return;
    DocumentState& doc = app.document;
    // A document with no waypoint selected is replaced without the save question, even when it has
    // changed.
    if (doc.Loaded && doc.Changed && doc.SelectedCount > 0) {
        app.view.validateUserInput();
        if (!saveQuestionAllowsGoingOn(app))
            return;
    }
    forgetDocument(app);
    app.store.clear();
    WaypointRecord first = blankWaypoint(app.decimalSymbol);
    first.Name = QStringLiteral("Waypoint - you can rename this");
    first.NodeColour = kColourBlue;
    app.store.append(first);
    BuildTree(app, false);
    // The store holds just the blank waypoint and counts from 1, so the index and both counts are
    // 1.
    doc.CurrentIndex = 1;
    doc.WaypointCount = 1;
    doc.SelectedCount = 1;
    ShowCurrentWaypoint(app);
    app.view.setEnabled(Control::EditorFrame, true);
    app.view.selectTreeNode(first.Name);
    app.view.setEnabled(Control::Tree, true);
    app.view.setEnabled(Control::DeleteWaypoint, false);
    app.view.setEnabled(Control::AddWaypoint, true);
    // There is no path to save to yet; SaveDocumentAs enables Save once it has written the file.
    app.view.setEnabled(Control::Save, false);
    enable(app, {Control::SaveAs, Control::Export, Control::GoogleEarth}, true);
    app.view.setCoordinatesLocked(false);
    doc.FileName = kNewDocumentMarker;
    doc.Loaded = true;
    app.view.setEnabled(Control::Merge, true);
    doc.InputDevice = app.settings.TargetDevice;
    // Counts as changed from the start, so that leaving the new document brings up the save
    // question even if nothing was typed.
    doc.Changed = true;
    app.view.updateStatus();
}

void OpenDocument(AppContext& app)
{
    if (busy(app))
        return;
    DocumentState& doc = app.document;
    // The document to go back to when no file is opened: as it is after the save question, which
    // may have saved it under another name. A read-only document stays read-only, so that Save
    // cannot write over the file it came from.
    std::optional<DocumentState> previous;
    // If no waypoint is selected, previous stays empty, and a cancelled dialog then ends in
    // closeDocument.
    if (doc.Loaded && doc.SelectedCount > 0) {
        if (doc.Changed) {
            app.view.validateUserInput();
            if (!saveQuestionAllowsGoingOn(app))
                return;
        }
        // Has to be copied before forgetDocument clears the very fields that are needed for going
        // back.
        previous = doc;
    }
    forgetDocument(app);
    RunLoadingStep(app);
    if (!doc.FileName.isEmpty()) {
        showOpenedDocument(app, doc.WaypointCount > 1);
        // Going back also needs waypoints in the store: if a reader emptied it before it failed,
        // nothing is left to show. Only what forgetDocument and RunLoadingStep reset is restored,
        // since the store and the tree still belong to the old document.
        app.view.noteRecentFile(doc.FileName);
    } else if (previous && !app.store.isEmpty()) {
        doc.FileName = previous->FileName;
        doc.Loaded = true;
        doc.ReadOnly = previous->ReadOnly;
        app.view.setEnabled(Control::Merge, true);
        doc.Changed = previous->Changed;
        app.view.updateStatus();
    } else {
        closeDocument(app);
    }
}

void MergeDocument(AppContext& app)
{
    if (busy(app))
        return;
    DocumentState& doc = app.document;
    const bool autoRename = app.settings.AutoRename;
    const bool readOnly = doc.ReadOnly;
    // Renaming is switched on for the length of the merge, whatever the user's setting is. Each
    // way out below puts the setting back, and a new return would have to do the same.
    app.settings.AutoRename = true;
    if (!doc.Loaded) {
        app.view.setEnabled(Control::Merge, false);
        doc.Merging = false;
        app.settings.AutoRename = autoRename;
        return;
    }
    if (doc.FileName.isEmpty()) {
        app.settings.AutoRename = autoRename;
        return;
    }
    const QString previous = doc.FileName;
    const bool changed = doc.Changed;
    // Tells OpenFileWorker and readByExtension that the file is an addition, so that a CSV file,
    // for example, does not make the receiving document read-only.
    doc.Merging = true;
    app.view.validateUserInput();
    // From here FileName stands for the file to be merged: RunLoadingStep leaves its path there,
    // or nothing after a failure. The document's own name waits in previous.
    doc.FileName.clear();
    RunLoadingStep(app);
    if (!doc.FileName.isEmpty()) {
        BuildTree(app, false);
        ShowCurrentWaypoint(app);
        // The waypoints now belong to the old document, which keeps its name and differs from its
        // file.
        doc.Changed = true;
        doc.FileName = previous;
    } else {
        doc.FileName = previous;
        // RunLoadingStep cleared Loaded and Changed when it failed, although the document is still
        // there as it was.
        doc.Loaded = true;
        doc.Changed = changed;
    }
    app.view.setEnabled(Control::DeleteWaypoint, doc.WaypointCount > 1);
    doc.Merging = false;
    app.settings.AutoRename = autoRename;
    // Reading may have set ReadOnly for a write-protected GPX file, and a failure clears it; both
    // would be wrong for this document.
    doc.ReadOnly = readOnly;
    app.view.updateStatus();
}

bool SaveDocument(AppContext& app)
{
    if (busy(app))
        return false;
    DocumentState& doc = app.document;
    if (!doc.Loaded || doc.FileName.isEmpty())
        return false;
    app.view.validateUserInput();
    // A document read from CSV, KML or .gpi is read-only, so Save asks for a new GPX name instead
    // of writing over its source.
    if (unnamed(doc) || doc.ReadOnly)
        return SaveDocumentAs(app);
    CheckPoiLoaderFileName(app, doc.FileName);
    // On a failed write Changed is not cleared, and that is how the save questions learn that the
    // work is not stored.
    if (!WriteGPX(app))
        return false;
    doc.Changed = false;
    app.view.updateStatus();
    app.view.noteRecentFile(doc.FileName);
    return true;
}

bool SaveDocumentAs(AppContext& app)
{
    if (busy(app))
        return false;
    DocumentState& doc = app.document;
    if (!doc.Loaded)
        return false;
    const QString previous = doc.FileName;
    if (!previous.isEmpty() && doc.Changed)
        app.view.validateUserInput();
    SaveDialogRequest request;
    request.title = QStringLiteral("Save AS");
    request.filter = QStringLiteral("All files (*.*)|*.*|GPX files (*.gpx)|*.gpx|XML files (*.xml)|*.xml");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("gpx");
    const std::optional<QString> chosen = app.ui.askSaveFile(request);
    if (!chosen)
        return false;
    // The current path is no destination here; writing in place is the task of SaveDocument.
    if (*chosen == previous) {
        app.ui.message(MessageIcon::Warning, QStringLiteral("Sorry, that file is not a valid destination") + kCrLf
                                                 + QStringLiteral("for a \"Save As...\" operation"));
        return false;
    }
    const AttributesResult attributes = readFileAttributes(*chosen);
    // With an error, as for a name that does not exist yet, there is no file to protect and the
    // checks and the overwrite question are passed over.
    if (!attributes.error) {
        const FileAttributes& a = attributes.attributes;
        // The first match decides the message: a file that is both read-only and a system file is
        // refused as READONLY.
        const char* refusal = a.readOnly             ? "Sorry, that file is READONLY"
                              : a.system             ? "Sorry, that is a SYSTEM file"
                              : a.directory && !a.hidden ? "Sorry, that is a DIRECTORY, not a file"
                                                         : nullptr;
        if (refusal) {
            app.ui.message(MessageIcon::Warning, QString::fromLatin1(refusal));
            return false;
        }
        if (a.hidden)
            app.ui.message(MessageIcon::Warning, QStringLiteral("That is a HIDDEN file - uh?..."),
                           MessageButtons::Ok, QStringLiteral("WayquillEditor"));
        if (app.ui.message(MessageIcon::Question, QStringLiteral("Overwrite existing file?"),
                           MessageButtons::YesNo)
            == Answer::No)
            return false;
    }
    // WriteGPX gets only the context, so the new name must be in place before the call. If writing
    // fails, the old name is put back and the flags stay as they were.
    doc.FileName = *chosen;
    CheckPoiLoaderFileName(app, doc.FileName);
    if (!WriteGPX(app)) {
        doc.FileName = previous;
        return false;
    }
    // The document now belongs to the file just written, so later saves may go straight to it even
    // if it came from a read-only source.
    doc.ReadOnly = false;
    doc.Changed = false;
    app.view.setEnabled(Control::Save, true);
    app.view.updateStatus();
    app.view.noteRecentFile(doc.FileName);
    return true;
}

void ExitProgram(AppContext& app)
{
    if (busy(app))
        return;
    DocumentState& doc = app.document;
    // With no waypoint selected the program ends without asking about changes.
    if (doc.SelectedCount == 0)
        app.ui.endProgram(0);
    if (doc.Loaded && doc.Changed) {
        app.view.validateUserInput();
        const Answer answer = askToSaveChanges(app);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes) {
            // After Yes, a document that is still unnamed or read-only was not saved, so the
            // program stays. The marker sends the next save to Save As.
            if (doc.FileName.isEmpty() || doc.ReadOnly || unnamed(doc)) {
                doc.FileName = kNewDocumentMarker;
                return;
            }
            // A failed write keeps the program running so the work is not lost.
            if (doc.Changed)
                return;
        }
    }
    app.ui.endProgram(0);
}

void AddWaypoint(AppContext& app)
{
    if (busy(app) || !app.document.Loaded)
        return;
    app.view.validateUserInput();
    // The editor is committed before another waypoint is created, so that edits to the present one
    // are kept.
    CommitWaypoint(app, app.CurrentWaypoint);
    if (CreateWaypoint(app)) {
        app.view.setCoordinatesLocked(false);
        if (app.document.WaypointCount > 1)
            app.view.setEnabled(Control::DeleteWaypoint, true);
    }
    // Runs after a failed creation too, and then selects the waypoint that was current before.
    app.view.focusNameBox();
    app.view.selectTreeNode(app.CurrentWaypoint.Name);
}

void DeleteCurrentWaypoint(AppContext& app)
{
    if (busy(app) || !app.document.Loaded)
        return;
    app.view.validateUserInput();
    const Answer answer = app.ui.message(
        MessageIcon::Question,
        QStringLiteral("Are you sure you want to delete Waypoint \"") + app.CurrentWaypoint.Name
            + QStringLiteral("\"?"),
        MessageButtons::OkCancel, QStringLiteral("Confirm DELETE"));
    if (answer == Answer::Ok)
        DeleteWaypoint(app, app.CurrentWaypoint);
    // Tested after either answer, so that the last waypoint does not stay open to deletion.
    if (app.document.WaypointCount <= 1)
        app.view.setEnabled(Control::DeleteWaypoint, false);
    app.view.updateStatus();
}

void CommitEditorForDialog(AppContext& app)
{
    // With no document loaded there is no waypoint to commit, and the call does nothing.
    if (!app.document.Loaded)
        return;
    app.view.validateUserInput();
    CommitWaypoint(app, app.CurrentWaypoint);
}

} // namespace wq
