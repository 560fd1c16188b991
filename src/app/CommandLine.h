#pragma once

#include "formats/gpi/GpiIconLoader.h"

#include <QString>
#include <QStringList>
#include <array>

namespace wq {

struct AppContext;

enum class CommandLineMode { None, Edit, Reformat, Unformat, Gpi, Help, Version, UnknownOption };

// The words that, after a path, make the program work on the file without the window; --help
// lists them with what they do (lines of at most 66 characters).
struct ModeWord {
    const char* word;
    CommandLineMode mode;
    const char* help;
};
inline constexpr std::array kModeWords{
    ModeWord{"REFORMAT", CommandLineMode::Reformat,
             "rewrite FILE, a GPX file of this program, for the target device of\n"
             "the options; the previous version is kept as FILE.OLD"},
    ModeWord{"UNFORMAT", CommandLineMode::Unformat,
             "rewrite FILE, a GPX file of this program, with every device change\n"
             "removed; the previous version is kept as FILE.OLD"},
    ModeWord{"GPI", CommandLineMode::Gpi,
             "write the selected waypoints of FILE, any kind the window opens, as\n"
             "a Garmin POI file beside it: its name with .gpi for its ending.\n"
             "FILE may be a folder: each GPX, CSV, KML and .gpi file in it (not\n"
             "in its subfolders), in name order, becomes a category of FOLDER.gpi\n"
             "beside the folder, with the BMP or PNG picture of its name as icon"},
};

struct CommandLine {
    CommandLineMode mode = CommandLineMode::None;
    // The file; for an unknown option, the option.
    QString path;

    bool unattended() const
    {
        return mode == CommandLineMode::Reformat || mode == CommandLineMode::Unformat
               || mode == CommandLineMode::Gpi;
    }
};

// Exit statuses of the unattended modes, and of a command line that is not understood.
enum ExitStatus : int { kExitWritten = 0, kExitRefused = 1, kExitWriteFailed = 2, kExitUsage = 64 };

// The arguments after the program's own path. --help and --version anywhere ask for the usage
// and the version; any other argument beginning with "--" is an unknown option, not a file. The
// mode word, in any letter case, counts only as a separate last argument after a path;
// everything before it, joined by blanks, is the path.
CommandLine parseCommandLine(const QStringList& arguments);

// Opens the named file for editing, or rewrites it (or writes it, or the folder's files, as a
// .gpi file beside it) unattended and ends the program. Ends the program too when the file
// cannot be opened. Icons of a folder's files are made with loadIcon.
void handleCommandLine(AppContext& app, const CommandLine& commandLine, const GpiIconLoader& loadIcon = {});

} // namespace wq
