#include "app/CommandLine.h"

#include "app/FileCommands.h"
#include "app/GpiCollectionExport.h"
#include "app/Startup.h"
#include "app/UnattendedRun.h"
#include "context/AppContext.h"
#include "context/DecimalSymbol.h"
#include "formats/gpi/GpiExport.h"
#include "formats/gpx/GpxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace wq {

namespace {

CommandLineMode modeOf(const QString& word)
{
    for (const ModeWord& mode : kModeWords) {
        if (word.compare(QLatin1String(mode.word), Qt::CaseInsensitive) == 0)
            return mode.mode;
    }
    return CommandLineMode::Edit;
}

const QString kEndOfOptions = QStringLiteral("--");

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersionOption(const QString& argument)
{
    return argument == QLatin1String("--version") || argument == QLatin1String("-V");
}

// An argument that begins with "-" is an option, unless a file of that name is there: such a file
// was opened before options were known, and still is.
bool isOption(const QString& argument)
{
    return argument.startsWith(QLatin1Char('-')) && !QFileInfo::exists(argument);
}

std::optional<CommandLine> optionIn(const QStringList& options)
{
    if (std::any_of(options.cbegin(), options.cend(), isHelpOption))
        return CommandLine{CommandLineMode::Help, QString()};
    if (std::any_of(options.cbegin(), options.cend(), isVersionOption))
        return CommandLine{CommandLineMode::Version, QString()};
    for (const QString& argument : options) {
        if (isOption(argument))
            return CommandLine{CommandLineMode::UnknownOption, argument};
    }
    return std::nullopt;
}

[[noreturn]] void rewriteAndEnd(AppContext& app, CommandLineMode mode)
{
    const bool reformat = mode == CommandLineMode::Reformat;
    const WaypointTally tally = tallyOf(app.store);
    if (app.document.ReadOnly || app.document.WaypointCount == 0)
        endUnattendedRun(app, kExitRefused, tally,
                         reformat ? QStringLiteral("Sorry, this file cannot be REFORMATed - please open manually")
                                  : QStringLiteral("Sorry, this file cannot be UNFORMATed - please open manually"));
    if (!reformat)
        app.settings.TargetDevice = 0; // for this run only; nothing is stored
    switch (writeGpxWithOutcome(app)) {
    case GpxWriteOutcome::Written:
        endUnattendedRun(app, kExitWritten, tally);
    case GpxWriteOutcome::Declined:
        endUnattendedRun(app, kExitRefused, tally);
    case GpxWriteOutcome::Failed:
        break;
    }
    endUnattendedRun(app, kExitWriteFailed, tally);
}

// The end of both GPI modes: writes the file made for path, replacing one that is there, and
// ends with the status that tells how it went.
[[noreturn]] void writeGpiAndEnd(AppContext& app, const QString& path, const std::optional<GpiOutput>& output,
                                 const WaypointTally& tally)
{
    if (!output)
        endUnattendedRun(app, kExitRefused, tally);
    if (!putGpiFile(app, path, *output))
        endUnattendedRun(app, kExitWriteFailed, tally);
    endUnattendedRun(app, kExitWritten, tally, gpiWrittenMessage(*output, path));
}

// The document's selected waypoints as a .gpi file of the same name beside it, whatever kind of
// file it was read from.
[[noreturn]] void writeDocumentGpiAndEnd(AppContext& app)
{
    const QFileInfo source(app.document.FileName);
    const QString path = source.dir().filePath(source.completeBaseName() + QStringLiteral(".gpi"));
    writeGpiAndEnd(app, path, buildGpiOutput(app, defaultGpiChoices(app), path), tallyOf(app.store));
}

// The folder's files as the categories of FOLDER.gpi beside it.
[[noreturn]] void writeCollectionGpiAndEnd(AppContext& app, const QString& folder, const GpiIconLoader& loadIcon)
{
    const QString path = collectionFileBeside(folder);
    WaypointTally tally;
    const std::optional<GpiOutput> output = unattendedCollectionOutput(app, folder, path, loadIcon, tally);
    writeGpiAndEnd(app, path, output, tally);
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // Everything after the first "--" is the file and the mode word, whatever it begins with.
    const qsizetype end = arguments.indexOf(kEndOfOptions);
    const QStringList options = end < 0 ? arguments : arguments.mid(0, end);
    if (const std::optional<CommandLine> option = optionIn(options))
        return *option;
    const QStringList words = end < 0 ? arguments : options + arguments.mid(end + 1);
    if (words.isEmpty() || words.join(QLatin1Char(' ')).isEmpty())
        return {};
    if (words.size() >= 2) {
        const CommandLineMode mode = modeOf(words.last());
        if (mode != CommandLineMode::Edit)
            return CommandLine{mode, words.mid(0, words.size() - 1).join(QLatin1Char(' '))};
    }
    return CommandLine{CommandLineMode::Edit, words.join(QLatin1Char(' '))};
}

void handleCommandLine(AppContext& app, const CommandLine& commandLine, const GpiIconLoader& loadIcon)
{
    if (commandLine.mode != CommandLineMode::Edit && !commandLine.unattended())
        return;
    app.unattended = commandLine.unattended();
    if (commandLine.mode == CommandLineMode::Gpi && QFileInfo(commandLine.path).isDir())
        writeCollectionGpiAndEnd(app, commandLine.path, loadIcon);
    if (!OpenNamedFile(app, commandLine.path))
        endForFileNotOpened(app, commandLine.path);
    if (app.unattended)
        endUnlessWaypointsWereRead(app, commandLine.path);
    if (commandLine.mode == CommandLineMode::Gpi)
        writeDocumentGpiAndEnd(app);
    if (commandLine.unattended())
        rewriteAndEnd(app, commandLine.mode);
    app.view.noteRecentFile(app.document.FileName);
}

int runUnattended(UserInterface& ui, const SettingsStorage& storage, const CommandLine& commandLine,
                  const GpiIconLoader& loadIcon)
{
    HeadlessDocumentView view;
    AppContext app{ui, view};
    prepareRun(app, storage, LocaleDecimalSymbol());
    handleCommandLine(app, commandLine, loadIcon);
    return kExitRefused;
}

} // namespace wq
