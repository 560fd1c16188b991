/*
 * Keeps the times it hands out rising by taking the larger of an in-process figure and a number
 * stored in a small text file, and going one past it when the clock has not. The mutex orders
 * threads and the lock file orders processes, so both are held until the new value is stored.
 */
#include "formats/gpi/CreationTime.h"

#include "formats/gpi/GpiFormat.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <mutex>

namespace wq {

namespace {

const QString kStateFileName = QStringLiteral("gpi-creation-time");

quint32 storedTime(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Text that is not a number gives 0, which the caller takes as no earlier time.
    return file.readAll().trimmed().toUInt();
}

void storeTime(const QString& path, quint32 time)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(time));
        file.commit();
    }
}

} // namespace

quint32 claimCreationTime(const QDateTime& now)
{
    static std::mutex mutex;
    static quint32 latest = 0; // of this run, for when the folder cannot be used
    const std::lock_guard guard(mutex);

    quint32 time = gpi::creationTimeOf(now);
    const QString folder = privateTempFolder();
    const QString path = QDir(folder).filePath(kStateFileName);
    QLockFile lock(path + QStringLiteral(".lock"));
    const bool shared = !folder.isEmpty() && lock.tryLock(2000);
    const quint32 before = std::max(latest, shared ? storedTime(path) : 0);
    if (before != 0 && time <= before)
        time = before + 1;
    latest = time;
    if (shared)
        storeTime(path, time);
    return time;
}

} // namespace wq
