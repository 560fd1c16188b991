#pragma once

#include "context/AppContext.h"

namespace wq {

// The file and edit commands of the main window, below the widgets. Each starts by testing
// `Busy`: while the tree is being built a command only beeps.

void NewDocument(AppContext& app);
void OpenDocument(AppContext& app);
void MergeDocument(AppContext& app);
// Both give true when the document was written.
bool SaveDocument(AppContext& app);
bool SaveDocumentAs(AppContext& app);
// Ends the program unless the user keeps it running.
void ExitProgram(AppContext& app);
void AddWaypoint(AppContext& app);
void DeleteCurrentWaypoint(AppContext& app);
// What Options and About do before their dialog: commit the editor.
void CommitEditorForDialog(AppContext& app);

// Opens `path`, or asks for a file when it is empty, checks it and hands it to the reader of
// its kind. Gives true when a reader loaded it.
bool OpenFileWorker(AppContext& app, const QString& path);
// Open and Merge: the open worker with the dialog, and the state after it.
void RunLoadingStep(AppContext& app);
// Opens a file named on the command line, without a dialog, and prepares the window.
bool OpenNamedFile(AppContext& app, const QString& path);
// Cautions about file names that POI Loader treats specially.
void CheckPoiLoaderFileName(AppContext& app, const QString& path);

} // namespace wq
