#pragma once

#include <QByteArrayList>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace wq::bench {

// What a program took as a whole process.
struct ProcessFigures {
    double cpuSeconds = 0;  // user and system time: steadier than the clock on a busy machine
    double wallSeconds = 0;
    double peakBytes = 0;   // peak resident memory
    int exitCode = -1;      // -1 when it did not end normally
};

// Runs `command` (program and arguments) with exactly `environment`, its output discarded.
// The kernel counts the memory of the process that starts a child towards the child's peak until
// the child's program is loaded, so this must run in a small process: see measureProcess.
inline ProcessFigures runAndMeasure(const QStringList& command, const QStringList& environment)
{
    QByteArrayList arguments;
    for (const QString& a : command)
        arguments << QFile::encodeName(a);
    QByteArrayList variables;
    for (const QString& v : environment)
        variables << v.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessFigures figures;
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child)
        return figures;
    figures.wallSeconds = clock.nsecsElapsed() / 1e9;
    figures.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
                         + usage.ru_stime.tv_usec / 1e6;
    figures.peakBytes = double(usage.ru_maxrss) * 1024;
    figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return figures;
}

inline constexpr char kMeasureOption[] = "--measure-process";

// The same, run from a fresh copy of this benchmark, which holds nothing yet.
inline ProcessFigures measureProcess(const QStringList& command, const QStringList& environment)
{
    QProcess measurer;
    measurer.start(QCoreApplication::applicationFilePath(),
                   QStringList{QString::fromLatin1(kMeasureOption), QString::number(environment.size())}
                       + environment + command);
    ProcessFigures figures;
    if (!measurer.waitForFinished(-1) || measurer.exitCode() != 0)
        return figures;
    const QList<QByteArray> fields = measurer.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 4)
        return figures;
    figures.cpuSeconds = fields[0].toDouble();
    figures.wallSeconds = fields[1].toDouble();
    figures.peakBytes = fields[2].toDouble();
    figures.exitCode = fields[3].toInt();
    return figures;
}

// Called first in main: a fresh copy started by measureProcess measures and ends here.
inline void answerMeasureRequest(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], kMeasureOption) != 0)
        return;
    const int variableCount = std::atoi(argv[2]);
    QStringList environment;
    QStringList command;
    for (int i = 3; i < argc; ++i)
        (i < 3 + variableCount ? environment : command) << QString::fromLocal8Bit(argv[i]);
    const ProcessFigures f = runAndMeasure(command, environment);
    std::printf("%.6f %.6f %.0f %d\n", f.cpuSeconds, f.wallSeconds, f.peakBytes, f.exitCode);
    std::exit(0);
}

} // namespace wq::bench
