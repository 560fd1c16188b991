#include "support/TemporaryFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

namespace {

using wq::test::contentOf;

// Runs the writer over target; gives how long it took, or -1 when it failed.
qint64 writeCompletely(const QString& target, const QString& variant)
{
    QElapsedTimer timer;
    timer.start();
    QProcess writer;
    writer.start(QStringLiteral(WAYQUILL_DURABILITY_WRITER), {target, variant});
    if (!writer.waitForFinished(120000) || writer.exitStatus() != QProcess::NormalExit
        || writer.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

// Waits until the writer has put the first bytes into the .NEW file, or has ended.
void waitForTheNewFile(const QString& newFile, QProcess& writer)
{
    while (QFileInfo(newFile).size() == 0 && !writer.waitForFinished(1)) {
    }
}

// A save killed at any moment leaves the complete old file or the complete new one, never a
// mixture, a truncated file or no file.
TEST(DurabilityTest, KilledSaveLeavesTheOldOrTheNewFile)
{
    QTemporaryDir folder;
    const QString oldPath = folder.filePath("old.gpx");
    const QString newPath = folder.filePath("new.gpx");
    const QString target = folder.filePath("Cafes.gpx");
    const QString newFile = target + ".NEW";
    ASSERT_GE(writeCompletely(oldPath, "Old"), 0);
    const qint64 fullWriteMs = writeCompletely(newPath, "New");
    ASSERT_GT(fullWriteMs, 0);
    const QByteArray oldBytes = contentOf(oldPath);
    const QByteArray newBytes = contentOf(newPath);
    ASSERT_NE(oldBytes, newBytes);
    ASSERT_GT(newBytes.size(), 1000000);

    // Bounded by count and by time; the kills spread over the whole run and a little beyond. The
    // first few land as soon as the new file has bytes, so that some surely hit the write itself.
    const int rounds = int(std::clamp<qint64>(40000 / std::max<qint64>(fullWriteMs, 1), 5, 25));
    const int killsOnTheNewFile = 3;
    QRandomGenerator random(20240501);
    int keptOld = 0;
    int gotNew = 0;
    int midWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& path : {target, newFile, target + ".OLD"})
            QFile::remove(path);
        ASSERT_TRUE(QFile::copy(oldPath, target));
        const bool onTheNewFile = round < killsOnTheNewFile;
        const int delayMs = int(random.bounded(qint64(fullWriteMs * 6 / 5 + 1)));
        SCOPED_TRACE(onTheNewFile ? std::string("killed once the new file had bytes")
                                  : "killed after " + std::to_string(delayMs) + " ms");
        QProcess writer;
        writer.start(QStringLiteral(WAYQUILL_DURABILITY_WRITER), {target, QStringLiteral("New")});
        ASSERT_TRUE(writer.waitForStarted());
        if (onTheNewFile)
            waitForTheNewFile(newFile, writer);
        else
            QThread::msleep(delayMs);
        // A writer already reaped has no process id, and kill(0) would end this test's group.
        if (writer.state() != QProcess::NotRunning)
            ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();

        const QByteArray now = contentOf(target);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "target holds " << now.size() << " bytes";
        (now == oldBytes ? keptOld : gotNew) += 1;
        // Only a kill during the write leaves the new file unfinished beside the target.
        const bool unfinished = QFileInfo::exists(newFile) && QFileInfo(newFile).size() < newBytes.size();
        midWrite += unfinished;
        if (onTheNewFile) {
            EXPECT_TRUE(unfinished) << "no unfinished new file: the kill came after the write";
        }
    }
    std::printf("[ rounds   ] %d kills: %d old, %d new, %d during the write (full write %lld ms)\n", rounds,
                keptOld, gotNew, midWrite, fullWriteMs);
}

} // namespace
