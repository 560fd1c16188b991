#pragma once

#include "context/UserInterface.h"
#include "platform/FileSystem.h"

#include <QString>
#include <optional>

namespace wq {

// A writer never writes into the file it replaces: it writes target + ".NEW", keeps the previous
// target as target + ".OLD" and then gives the new file the target's name.
QString newFileName(const QString& target);
QString oldFileName(const QString& target);

// Removes a stale target + ".NEW" before the writer creates it. The writer reports a failure.
FileResult PrepareTemporary(const QString& target, FileSystem& fileSystem);

// Keeps the current target as target + ".OLD"; a missing target needs no backup. Any other failure
// asks whether to go on without a backup. Returns false when the user declined.
bool BackupTarget(const QString& target, UserInterface& ui, FileSystem& fileSystem);

// Gives target + ".NEW" the target's name, in one step that replaces any file there, so the name
// never stands empty. On failure tells the user where the new file was left and returns false.
bool FinishReplacement(const QString& target, UserInterface& ui, FileSystem& fileSystem);

enum class ReplacementStep { PrepareTemporary, WriteTemporary, BackupTarget, FinishReplacement };

struct ReplacementOutcome {
    std::optional<ReplacementStep> failedStep;
    // Set when a step failed that the writer must report itself: removing the stale ".NEW" file,
    // or creating or writing the new one. Backup and final rename failures have been shown already.
    FileResult error;
    // The path that report names: target + ".NEW" for the stale file, otherwise the target.
    QString messagePath;

    bool succeeded() const { return !failedStep.has_value(); }
};

// Whether the replaced file is kept as target + ".OLD"; a unit's folder is no place for backups.
enum class Backup { Keep, None };

// The whole replacement: prepare, write and force target + ".NEW" to the disk (removing it again
// when that fails), back up, rename.
ReplacementOutcome replaceWithNewFile(const QString& target, const WriteBody& writeBody,
                                      UserInterface& ui, FileSystem& fileSystem,
                                      Backup backup = Backup::Keep);

// The writers' report of a failed write, naming the kind of file and path in double quotes.
QString writeFailureMessage(const QString& path, const FileError& error,
                            const QString& kind = QStringLiteral("GPX"));

} // namespace wq
