#pragma once

#include "platform/FileSystem.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace wq::test {

enum class FileOperation { Exists, Remove, Rename, HardLink, Open, Write, Close, SyncFolder };

// Passes every operation to another file system, except the ones told to fail. For a rename or a
// hard link the path that is matched is the new name.
class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = realFileSystem()) : inner_(inner) {}

    // A write fault lets the first bytesBeforeFailure bytes through, like a disk filling up.
    void failOn(FileOperation operation, const QString& path, int number,
                qint64 bytesBeforeFailure = 0);

    // Called before each operation with the path it is matched on.
    std::function<void(FileOperation, const QString&)> beforeOperation;
    // Every operation tried, in order.
    std::vector<std::pair<FileOperation, QString>> log;

    Existence exists(const QString& path) override;
    FileResult remove(const QString& path) override;
    FileResult rename(const QString& from, const QString& to) override;
    FileResult hardLink(const QString& existing, const QString& newName) override;
    OpenedOutput openOutput(const QString& path) override;
    FileResult syncFolder(const QString& path) override;

private:
    struct Fault {
        FileOperation operation;
        QString path;
        int number;
        qint64 bytesBeforeFailure;
    };

    const Fault* faultFor(FileOperation operation, const QString& path) const;
    FileResult injected(FileOperation operation, const QString& path);

    FileSystem& inner_;
    std::vector<Fault> faults_;
};

// False where permission bits do not stop this process (as for root): tests then make the
// operations fail through FaultyFileSystem instead of a read-only folder.
bool readOnlyFoldersRefuseWrites();

} // namespace wq::test
