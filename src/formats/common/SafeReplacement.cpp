#include "formats/common/SafeReplacement.h"

namespace wq {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString errorLines(const FileError& error)
{
    return QStringLiteral("The error number was ") + QString::number(error.number) + kLineBreak
        + QStringLiteral("Error: ") + error.description;
}

QString backupQuestion(const QString& target, const FileError& error)
{
    return QStringLiteral("Failed to create a backup copy of ") + target + kLineBreak
        + QStringLiteral("as ") + oldFileName(target) + kLineBreak + kLineBreak
        + errorLines(error) + kLineBreak + kLineBreak + QStringLiteral("Continue anyway?");
}

QString renameFailureMessage(const QString& target, const FileError& error)
{
    return QStringLiteral("Failed to rename temporary output file ") + newFileName(target)
        + kLineBreak + QStringLiteral("to ") + target + kLineBreak + kLineBreak
        + errorLines(error) + kLineBreak + kLineBreak
        + QStringLiteral("File left as ") + newFileName(target);
}

// A second name keeps the target in place until the new file replaces it with one rename, so the
// name always holds a whole file. Where no link can be made (FAT, which every unit uses), a copy
// does the same; its failure is the one the user is told, since it names the real cause (a
// read-only folder, a folder in the way, a full disk) rather than the link's.
FileResult keepAsBackup(const QString& target, FileSystem& fileSystem)
{
    const QString backup = oldFileName(target);
    const FileResult linkFailure = fileSystem.hardLink(target, backup);
    if (!linkFailure || linkFailure->isMissingFile())
        return linkFailure;
    return copyFile(target, backup, fileSystem);
}

} // namespace

QString newFileName(const QString& target)
{
    return target + QStringLiteral(".NEW");
}

QString oldFileName(const QString& target)
{
    return target + QStringLiteral(".OLD");
}

FileResult PrepareTemporary(const QString& target, FileSystem& fileSystem)
{
    const QString temporary = newFileName(target);
    const Existence found = fileSystem.exists(temporary);
    if (found.error || !found.exists)
        return found.error;
    return fileSystem.remove(temporary);
}

bool BackupTarget(const QString& target, UserInterface& ui, FileSystem& fileSystem)
{
    // An old backup that cannot be removed shows up as a failure to make the new one.
    fileSystem.remove(oldFileName(target));
    const FileResult failure = keepAsBackup(target, fileSystem);
    if (!failure || failure->isMissingFile())
        return true;
    return ui.message(MessageIcon::Warning, backupQuestion(target, *failure),
                      MessageButtons::OkCancel)
        == Answer::Ok;
}

bool FinishReplacement(const QString& target, UserInterface& ui, FileSystem& fileSystem)
{
    const FileResult failure = fileSystem.rename(newFileName(target), target);
    if (failure)
        ui.message(MessageIcon::Warning, renameFailureMessage(target, *failure));
    return !failure;
}

ReplacementOutcome replaceWithNewFile(const QString& target, const WriteBody& writeBody,
                                      UserInterface& ui, FileSystem& fileSystem, Backup backup)
{
    if (FileResult failure = PrepareTemporary(target, fileSystem))
        return {ReplacementStep::PrepareTemporary, failure, newFileName(target)};
    if (FileResult failure = writeOutputFile(newFileName(target), writeBody, fileSystem))
        return {ReplacementStep::WriteTemporary, failure, target};
    if (backup == Backup::Keep && !BackupTarget(target, ui, fileSystem))
        return {ReplacementStep::BackupTarget, std::nullopt, QString()};
    if (!FinishReplacement(target, ui, fileSystem))
        return {ReplacementStep::FinishReplacement, std::nullopt, QString()};
    return {};
}

QString writeFailureMessage(const QString& path, const FileError& error, const QString& kind)
{
    return QStringLiteral("Failed to write ") + kind + QStringLiteral(" file:") + kLineBreak + QLatin1Char('"') + path
        + QLatin1Char('"') + kLineBreak + QStringLiteral("Error number=")
        + QString::number(error.number) + kLineBreak + error.description;
}

} // namespace wq
