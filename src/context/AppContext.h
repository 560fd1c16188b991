#pragma once

#include "context/DocumentState.h"
#include "context/DocumentView.h"
#include "context/Settings.h"
#include "context/Symbols.h"
#include "context/UserInterface.h"
#include "platform/FileSystem.h"
#include "store/DuplicateNames.h"
#include "store/WaypointRecord.h"
#include "store/WaypointStore.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <functional>

namespace wq {

// Everything that lives for the whole run, held in one place: the settings in memory, the
// document and its store, the editor's working copy and the run-wide values set up at start-up.
struct AppContext {
    AppContext(UserInterface& ui, DocumentView& view) : ui(ui), view(view) {}

    UserInterface& ui;
    DocumentView& view;

    Settings settings;
    DocumentState document;
    WaypointStore store;
    WaypointRecord CurrentWaypoint;
    RenameCounters renameCounters;
    KnownSymbols knownSymbols;
    QChar decimalSymbol = QLatin1Char('.');
    QString placeholderImagePath;
    // A mode word's run: no window shows the document and no one reviews it, so nothing is made
    // up for an empty one and refusals say more about how to get past them.
    bool unattended = false;
    // Every file the program writes goes through here; tests inject faults.
    FileSystem* fileSystem = &realFileSystem();
    // The time written into files; tests fix it to compare whole files.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    DuplicatePolicy duplicatePolicy() const
    {
        return DuplicatePolicy{settings.AutoRename, settings.FlagDuplicates};
    }
};

} // namespace wq
