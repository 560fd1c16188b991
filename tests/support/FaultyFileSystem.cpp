/*
 * Makes chosen file operations fail on demand and hands the rest to an inner file system. Each
 * path operation first goes through injected, which logs it, calls the hook and looks for a fault.
 * Write and close faults are picked up when a file is opened and carried by a wrapper around the
 * opened file. A fault is not used up, so it strikes each time its operation and path match.
 */
#include "support/FaultyFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wq::test {

namespace {

// Wraps an opened file, which it owns, and keeps the first injected error, after which no more
// bytes are passed on.
class FaultyOutputFile final : public OutputFile {
public:
    FaultyOutputFile(std::unique_ptr<OutputFile> inner, FileResult writeFault,
                     qint64 bytesBeforeFailure, FileResult closeFault)
        : inner_(std::move(inner)), writeFault_(std::move(writeFault)),
          budget_(bytesBeforeFailure), closeFault_(std::move(closeFault))
    {
    }

    void write(QByteArrayView bytes) override
    {
        if (failed())
            return;
        // With a budget of 10, a write of 6 leaves 4. A write of exactly 4 still succeeds, but one
        // of 5 passes on 4 bytes and then fails.
        if (writeFault_ && bytes.size() > budget_) {
            inner_->write(bytes.first(budget_));
            error_ = writeFault_;
            return;
        }
        if (writeFault_)
            budget_ -= bytes.size();
        inner_->write(bytes);
    }

    FileResult close() override
    {
        // The inner file is closed even after an injected write error. The error reported is the
        // earliest: the write fault, then the inner file's own error, then the close fault.
        const FileResult innerResult = inner_->close();
        if (!error_)
            error_ = innerResult ? innerResult : closeFault_;
        return error_;
    }

    const FileResult& error() const override { return error_ ? error_ : inner_->error(); }

private:
    std::unique_ptr<OutputFile> inner_;
    FileResult writeFault_;
    // Bytes that may still pass before the write fault strikes; without such a fault it is not
    // looked at.
    qint64 budget_;
    FileResult closeFault_;
    FileResult error_;
};

} // namespace

void FaultyFileSystem::failOn(FileOperation operation, const QString& path, int number,
                              qint64 bytesBeforeFailure)
{
    faults_.push_back({operation, path, number, bytesBeforeFailure});
}

// The first match wins, so a second fault for the same operation and path has no effect. The
// pointer is valid until failOn adds another fault, which may move the list.
const FaultyFileSystem::Fault* FaultyFileSystem::faultFor(FileOperation operation,
                                                          const QString& path) const
{
    for (const Fault& fault : faults_) {
        if (fault.operation == operation && fault.path == path)
            return &fault;
    }
    return nullptr;
}

FileResult FaultyFileSystem::injected(FileOperation operation, const QString& path)
{
    log.emplace_back(operation, path);
    // The hook runs before the faults are searched, so it can add one that strikes this very
    // operation. The log entry is made even if the operation then fails.
    if (beforeOperation)
        beforeOperation(operation, path);
    if (const Fault* fault = faultFor(operation, path))
        return FileError::fromNumber(fault->number);
    return std::nullopt;
}

Existence FaultyFileSystem::exists(const QString& path)
{
    if (FileResult fault = injected(FileOperation::Exists, path))
        return {false, fault};
    return inner_.exists(path);
}

FileResult FaultyFileSystem::remove(const QString& path)
{
    if (FileResult fault = injected(FileOperation::Remove, path))
        return fault;
    return inner_.remove(path);
}

FileResult FaultyFileSystem::rename(const QString& from, const QString& to)
{
    if (FileResult fault = injected(FileOperation::Rename, to))
        return fault;
    return inner_.rename(from, to);
}

FileResult FaultyFileSystem::hardLink(const QString& existing, const QString& newName)
{
    if (FileResult fault = injected(FileOperation::HardLink, newName))
        return fault;
    return inner_.hardLink(existing, newName);
}

OpenedOutput FaultyFileSystem::openOutput(const QString& path)
{
    if (FileResult fault = injected(FileOperation::Open, path))
        return {nullptr, fault};
    OpenedOutput opened = inner_.openOutput(path);
    const Fault* writeFault = faultFor(FileOperation::Write, path);
    const Fault* closeFault = faultFor(FileOperation::Close, path);
    // A failed open has no file to wrap, and without a write or close fault the inner file is
    // returned as it is.
    if (opened.error || (!writeFault && !closeFault))
        return opened;
    FileResult writeError = writeFault ? FileResult(FileError::fromNumber(writeFault->number))
                                       : std::nullopt;
    FileResult closeError = closeFault ? FileResult(FileError::fromNumber(closeFault->number))
                                       : std::nullopt;
    // The fault values are copied into the wrapper, so a write or close fault added later does not
    // affect a file already open.
    opened.file = std::make_unique<FaultyOutputFile>(std::move(opened.file), writeError,
                                                     writeFault ? writeFault->bytesBeforeFailure : 0,
                                                     closeError);
    return opened;
}

FileResult FaultyFileSystem::syncFolder(const QString& path)
{
    if (FileResult fault = injected(FileOperation::SyncFolder, path))
        return fault;
    return inner_.syncFolder(path);
}

bool readOnlyFoldersRefuseWrites()
{
    // The probe runs once per process, and later calls return the stored answer.
    static const bool refused = [] {
        QTemporaryDir folder;
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(QDir(folder.path()).filePath(QStringLiteral("probe")));
        const bool written = probe.open(QIODevice::WriteOnly);
        probe.close();
        // Write permission has to come back before folder goes out of scope, or the temporary
        // folder could not be deleted if it holds the probe file.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return !written;
    }();
    return refused;
}

} // namespace wq::test
