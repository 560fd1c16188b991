/*
 * Implements file operations on POSIX calls and reports failures as values: an empty FileResult
 * means success, a filled one carries the errno number and its text. Output passes through a
 * buffered file object that remembers its first error, so a writer can run to the end and have the
 * outcome checked once. writeOutputFile() builds on that and removes the target after a failure,
 * and copyFile() feeds it from a source descriptor. The remaining functions read attributes and
 * prepare a temporary folder for the current user alone.
 */
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wq {

FileError FileError::fromNumber(int number)
{
    return FileError{number, QString::fromStdString(std::generic_category().message(number))};
}

bool FileError::isMissingFile() const
{
    return number == ENOENT;
}

namespace {

// Must run directly after the failed call, before another call can change errno.
FileError lastError()
{
    return FileError::fromNumber(errno);
}

FileResult resultOf(int returnValue)
{
    if (returnValue == 0)
        return std::nullopt;
    return lastError();
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// Large enough that a 30 MB file needs few system calls.
constexpr qsizetype kBufferSize = 64 * 1024;

// Owns the descriptor. After the first error, further bytes are dropped and that error is kept.
class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int descriptor) : descriptor_(descriptor)
    {
        buffer_.reserve(kBufferSize);
    }

    // Releases the descriptor only; bytes still in the buffer are lost unless close() was called
    // before.
    ~PosixOutputFile() override
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    void write(QByteArrayView bytes) override
    {
        if (error_)
            return;
        buffer_.append(bytes);
        if (buffer_.size() >= kBufferSize)
            flush();
    }

    FileResult close() override
    {
        // A repeated call does no work and returns the first outcome again.
        if (descriptor_ < 0)
            return error_;
        flush();
        // fsync() brings out errors that write() may not have reported yet. It is skipped after an
        // error, but the descriptor is closed either way.
        if (!error_ && ::fsync(descriptor_) != 0)
            error_ = lastError();
        if (::close(descriptor_) != 0 && !error_)
            error_ = lastError();
        // Keeps the destructor from closing the same number again, which might by then belong to
        // another file.
        descriptor_ = -1;
        return error_;
    }

    const FileResult& error() const override { return error_; }

private:
    void flush()
    {
        const char* data = buffer_.constData();
        qsizetype left = error_ ? 0 : buffer_.size();
        // write() may take only part of the data: if 40000 of 70000 bytes go out, the next round
        // sends the other 30000. An interrupted call is repeated without moving on.
        while (left > 0) {
            const ssize_t written = ::write(descriptor_, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                error_ = lastError();
                break;
            }
            data += written;
            left -= written;
        }
        buffer_.clear();
    }

    int descriptor_;
    QByteArray buffer_;
    FileResult error_;
};

class PosixFileSystem final : public FileSystem {
public:
    // lstat() does not follow links, so a link whose target is gone still exists. For errors other
    // than ENOENT the answer is false plus an error, so callers must look at the error before
    // trusting the false.
    Existence exists(const QString& path) override
    {
        struct stat info;
        if (::lstat(nativeName(path).constData(), &info) == 0)
            return {true, std::nullopt};
        if (errno == ENOENT)
            return {false, std::nullopt};
        return {false, lastError()};
    }

    FileResult remove(const QString& path) override
    {
        return resultOf(::unlink(nativeName(path).constData()));
    }

    // Replaces an existing target, whereas hardLink() fails with EEXIST when the new name is
    // taken.
    FileResult rename(const QString& from, const QString& to) override
    {
        return resultOf(::rename(nativeName(from).constData(), nativeName(to).constData()));
    }

    FileResult hardLink(const QString& existing, const QString& newName) override
    {
        return resultOf(::link(nativeName(existing).constData(), nativeName(newName).constData()));
    }

    OpenedOutput openOutput(const QString& path) override
    {
        // An existing file is emptied as soon as it is opened. O_NOFOLLOW makes the call fail if
        // the last part of the path is a symbolic link, and the umask narrows the 0666.
        const int descriptor = ::open(nativeName(path).constData(),
                                      O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return {nullptr, lastError()};
        return {std::make_unique<PosixOutputFile>(descriptor), std::nullopt};
    }

    // Syncing a file does not necessarily save its directory entry; syncing the folder makes new
    // and renamed entries durable.
    FileResult syncFolder(const QString& path) override
    {
        const int descriptor = ::open(nativeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return lastError();
        // The error is captured before close(), which could change errno.
        FileResult result = ::fsync(descriptor) == 0 ? std::nullopt : FileResult(lastError());
        ::close(descriptor);
        return result;
    }
};

// Accepts only a real directory, not a link to one, that belongs to the effective user and gives
// group and others no rights: mode 0700 passes, 0750 yields EACCES.
FileResult checkPrivateFolder(const QByteArray& folder)
{
    struct stat info;
    if (::lstat(folder.constData(), &info) != 0)
        return lastError();
    if (!S_ISDIR(info.st_mode))
        return FileError::fromNumber(ENOTDIR);
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return FileError::fromNumber(EACCES);
    return std::nullopt;
}

} // namespace

// Follows links, unlike exists(), so the type and mode are the target's, while hidden depends on
// the name in the path.
AttributesResult readFileAttributes(const QString& path)
{
    AttributesResult result;
    struct stat info {};
    if (::stat(nativeName(path).constData(), &info) != 0) {
        result.error = lastError();
        return result;
    }
    FileAttributes& a = result.attributes;
    a.directory = S_ISDIR(info.st_mode);
    a.system = !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode);
    a.hidden = QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
    // A file nobody may write counts as read-only even for root, who could write it anyway.
    a.readOnly = !a.directory
                 && ((info.st_mode & 0222) == 0 || ::access(nativeName(path).constData(), W_OK) != 0);
    return result;
}

FileSystem& realFileSystem()
{
    static PosixFileSystem fileSystem;
    return fileSystem;
}

// The body cannot report failure itself; errors are collected from the file afterwards. On failure
// the path is removed, including a file that stood there before, since opening had already emptied
// it.
FileResult writeOutputFile(const QString& path, const WriteBody& writeBody, FileSystem& fileSystem)
{
    OpenedOutput opened = fileSystem.openOutput(path);
    if (opened.error)
        return opened.error;
    writeBody(*opened.file);
    const FileResult writeFailure = opened.file->error();
    const FileResult closeFailure = opened.file->close();
    const FileResult failure = writeFailure ? writeFailure : closeFailure;
    if (failure)
        fileSystem.remove(path);
    return failure;
}

FileResult copyFile(const QString& from, const QString& to, FileSystem& fileSystem)
{
    // Opened before the target, so a missing source leaves the target untouched.
    const int source = ::open(nativeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return lastError();
    FileResult readFailure;
    const FileResult writeFailure = writeOutputFile(
        to,
        [&](OutputFile& file) {
            QByteArray block(kBufferSize, Qt::Uninitialized);
            while (!file.failed()) {
                const ssize_t got = ::read(source, block.data(), size_t(block.size()));
                if (got < 0 && errno == EINTR)
                    continue;
                // Leaving the body early looks like success to writeOutputFile(), so the error is
                // carried out in readFailure and the partial copy is removed below.
                if (got < 0)
                    readFailure = lastError();
                if (got <= 0)
                    return;
                file.write(QByteArrayView(block.constData(), qsizetype(got)));
            }
        },
        fileSystem);
    ::close(source);
    if (writeFailure)
        return writeFailure;
    if (readFailure)
        fileSystem.remove(to);
    return readFailure;
}

// The user id keeps users apart in a shared temporary folder; id 1000 gives wayquill-1000.
QString privateTempFolderName()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("wayquill-%1").arg(::geteuid()));
}

FileResult makePrivateFolder(const QString& folder)
{
    const QByteArray name = nativeName(folder);
    // The umask may take rights from the owner, so they are set again after creating.
    if (::mkdir(name.constData(), S_IRWXU) == 0) {
        if (::chmod(name.constData(), S_IRWXU) != 0)
            return lastError();
    } else if (errno != EEXIST) {
        // An existing folder is acceptable here, but its rights are not altered; the check below
        // decides whether it can be used.
        return lastError();
    }
    return checkPrivateFolder(name);
}

// Returns an empty string on failure; callers who need the reason can use makePrivateFolder().
QString privateTempFolder()
{
    const QString folder = privateTempFolderName();
    return makePrivateFolder(folder) ? QString() : folder;
}

} // namespace wq
