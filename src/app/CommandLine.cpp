/*
 * Turns the program's arguments into a mode and a path, and carries out the modes that work
 * without the window. Parsing tries options first, then a mode word in last place, and takes what
 * remains as the path. For Edit, control goes back to the caller with the document open. The
 * unattended modes open or collect their input and then run into a [[noreturn]] helper, which ends
 * the program through app.ui with an exit status.
 */
#include "app/CommandLine.h"

#include "app/FileCommands.h"
#include "app/GpiCollectionExport.h"
#include "context/AppContext.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpx/GpxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace wq {

namespace {

// Edit doubles as the answer for a word that is no mode word; kModeWords has no entry for Edit, so
// the caller can test for it.
CommandLineMode modeOf(const QString& word)
{
    for (const ModeWord& mode : kModeWords) {
        if (word.compare(QLatin1String(mode.word), Qt::CaseInsensitive) == 0)
            return mode.mode;
    }
    return CommandLineMode::Edit;
}

std::optional<CommandLine> optionIn(const QStringList& arguments)
{
    // Help is looked for through all arguments, then Version, and only then unknown options:
    // "--foo --help" gives Help.
    for (const CommandLineMode mode : {CommandLineMode::Help, CommandLineMode::Version}) {
        const QString option = mode == CommandLineMode::Help ? QStringLiteral("--help") : QStringLiteral("--version");
        if (arguments.contains(option))
            return CommandLine{mode, QString()};
    }
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--")))
            return CommandLine{CommandLineMode::UnknownOption, argument};
    }
    return std::nullopt;
}

// Needs the document opened already. Opening a CSV, KML or .gpi file sets ReadOnly, so those end
// here with kExitRefused.
[[noreturn]] void rewriteAndEnd(AppContext& app, CommandLineMode mode)
{
    const bool reformat = mode == CommandLineMode::Reformat;
    if (app.document.ReadOnly || app.document.WaypointCount == 0) {
        app.ui.message(MessageIcon::Information,
                       reformat ? QStringLiteral("Sorry, this file cannot be REFORMATed - please open manually")
                                : QStringLiteral("Sorry, this file cannot be UNFORMATed - please open manually"));
        app.ui.endProgram(kExitRefused);
    }
    if (!reformat)
        app.settings.TargetDevice = 0; // for this run only; nothing is stored
    switch (writeGpxWithOutcome(app)) {
    case GpxWriteOutcome::Written:
        app.ui.endProgram(kExitWritten);
    case GpxWriteOutcome::Declined:
        app.ui.endProgram(kExitRefused);
    case GpxWriteOutcome::Failed:
        break;
    }
    app.ui.endProgram(kExitWriteFailed);
}

// The end of both GPI modes: writes the file made for path, replacing one that is there, and
// ends with the status that tells how it went.
[[noreturn]] void writeGpiAndEnd(AppContext& app, const QString& path, const std::optional<GpiOutput>& output)
{
    // Without output there was nothing to write, which counts as refused, not as a failed write.
    if (!output)
        app.ui.endProgram(kExitRefused);
    if (!putGpiFile(app, path, *output, false))
        app.ui.endProgram(kExitWriteFailed);
    app.ui.message(MessageIcon::Information, gpiWrittenMessage(*output, path));
    app.ui.endProgram(kExitWritten);
}

// The document's selected waypoints as a .gpi file of the same name beside it, whatever kind of
// file it was read from.
[[noreturn]] void writeDocumentGpiAndEnd(AppContext& app)
{
    const QFileInfo source(app.document.FileName);
    // completeBaseName drops the last ending alone: trips.2.csv becomes trips.2.gpi.
    const QString path = source.dir().filePath(source.completeBaseName() + QStringLiteral(".gpi"));
    writeGpiAndEnd(app, path, buildGpiOutput(app, defaultGpiChoices(app), path));
}

// The folder's files as the categories of FOLDER.gpi beside it.
[[noreturn]] void writeCollectionGpiAndEnd(AppContext& app, const QString& folder, const GpiIconLoader& loadIcon)
{
    const QString path = collectionFileBeside(folder);
    writeGpiAndEnd(app, path, unattendedCollectionOutput(app, folder, path, loadIcon));
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.join(QLatin1Char(' ')).isEmpty())
        return {};
    if (const std::optional<CommandLine> option = optionIn(arguments))
        return *option;
    // A lone "gpi" is a file name, as no path stands before it. The arguments my, trip.gpx, gpi
    // give mode Gpi and the path "my trip.gpx".
    if (arguments.size() >= 2) {
        const CommandLineMode mode = modeOf(arguments.last());
        if (mode != CommandLineMode::Edit)
            return CommandLine{mode, arguments.mid(0, arguments.size() - 1).join(QLatin1Char(' '))};
    }
    return CommandLine{CommandLineMode::Edit, arguments.join(QLatin1Char(' '))};
}

void handleCommandLine(AppContext& app, const CommandLine& commandLine, const GpiIconLoader& loadIcon)
{
    if (commandLine.mode != CommandLineMode::Edit && !commandLine.unattended())
        return;
    // Has to come before OpenNamedFile, which reads a single file.
    if (commandLine.mode == CommandLineMode::Gpi && QFileInfo(commandLine.path).isDir())
        writeCollectionGpiAndEnd(app, commandLine.path, loadIcon);
    if (!OpenNamedFile(app, commandLine.path)) {
        app.ui.message(MessageIcon::Information,
                       QStringLiteral("Error opening file specified on command line.\r\n") + commandLine.path);
        app.ui.endProgram(kExitRefused);
    }
    if (commandLine.mode == CommandLineMode::Gpi)
        writeDocumentGpiAndEnd(app);
    if (commandLine.unattended())
        rewriteAndEnd(app, commandLine.mode);
    // Only Edit gets this far, because the helpers for the unattended modes do not return.
    app.view.noteRecentFile(app.document.FileName);
}

} // namespace wq
