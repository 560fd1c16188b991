#pragma once

#include <QString>
#include <QStringList>

namespace wq {

struct AppContext;

enum class CommandLineMode { None, Edit, Reformat, Unformat, Gpi };

struct CommandLine {
    CommandLineMode mode = CommandLineMode::None;
    QString path;

    bool unattended() const
    {
        return mode == CommandLineMode::Reformat || mode == CommandLineMode::Unformat
               || mode == CommandLineMode::Gpi;
    }
};

// Exit statuses of the unattended modes.
enum ExitStatus : int { kExitWritten = 0, kExitRefused = 1, kExitWriteFailed = 2 };

// The arguments after the program's own path. The mode word, in any letter case, counts only as
// a separate last argument after a path; everything before it, joined by blanks, is the path.
CommandLine parseCommandLine(const QStringList& arguments);

// Opens the named file for editing, or rewrites it (or writes it as a .gpi file beside it)
// unattended and ends the program. Ends the program too when the file cannot be opened.
void handleCommandLine(AppContext& app, const CommandLine& commandLine);

} // namespace wq
