#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace wq {

// A failed file operation as the platform reports it: its error number and description.
struct FileError {
    int number = 0;
    QString description;

    static FileError fromNumber(int number);
    // The one failure the writers treat differently from all others.
    bool isMissingFile() const;

    bool operator==(const FileError&) const = default;
};

// Empty when the operation succeeded.
using FileResult = std::optional<FileError>;

struct Existence {
    bool exists = false;
    FileResult error;   // the test itself failed; exists is then false
};

// A file being written from the start. Writes are buffered; the first failure sticks, later
// writes do nothing, so a writer may stream everything and look at the outcome once.
class OutputFile {
public:
    virtual ~OutputFile() = default;

    virtual void write(QByteArrayView bytes) = 0;
    // Writes out the buffer, forces the content to the disk and closes the file.
    virtual FileResult close() = 0;
    virtual const FileResult& error() const = 0;

    bool failed() const { return error().has_value(); }
};

struct OpenedOutput {
    std::unique_ptr<OutputFile> file;   // null when error is set
    FileResult error;
};

// The file operations the writers need, behind one seam so tests can make any of them fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A name counts as existing even when it is a dangling symbolic link.
    virtual Existence exists(const QString& path) = 0;
    virtual FileResult remove(const QString& path) = 0;
    // Replaces an existing file named to in one step.
    virtual FileResult rename(const QString& from, const QString& to) = 0;
    virtual FileResult hardLink(const QString& existing, const QString& newName) = 0;
    // Creates the file or empties an existing one; never follows a symbolic link at path.
    virtual OpenedOutput openOutput(const QString& path) = 0;
    // Forces the folder's entries (names just created, renamed or removed) to the disk.
    virtual FileResult syncFolder(const QString& path) = 0;
};

FileSystem& realFileSystem();

// What the file commands check before they read or replace a file: not writable by the user
// (read-only), a name starting with "." (hidden), something that is neither a regular file nor
// a directory such as a device, pipe or socket (system), a directory.
struct FileAttributes {
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
    bool directory = false;
};

struct AttributesResult {
    FileAttributes attributes;
    FileResult error;   // isMissingFile() when there is no such file
};

AttributesResult readFileAttributes(const QString& path);

// Streams the whole content into the file; it may stop early once the file has failed.
using WriteBody = std::function<void(OutputFile&)>;

// Opens path, lets writeBody fill it and closes it. Returns the first failure; a file that could
// not be written whole is removed again, so no part of one is ever taken for the whole.
FileResult writeOutputFile(const QString& path, const WriteBody& writeBody, FileSystem& fileSystem);

// Writes a copy of the file at from as to, through fileSystem, as writeOutputFile does.
FileResult copyFile(const QString& from, const QString& to, FileSystem& fileSystem);

// The per-user folder for the program's own temporary files, inside QDir::tempPath().
QString privateTempFolderName();
// Creates folder with owner-only rights, or checks that the existing one is a real directory
// owned by this user that nobody else may enter, so no other user can plant or swap files in it.
FileResult makePrivateFolder(const QString& folder);
// privateTempFolderName() once it is safe to use, otherwise empty.
QString privateTempFolder();

} // namespace wq
