// The largest document, 32767 waypoints with addresses, phones, proximity alerts and
// descriptions (a GPX file of about 30 MB), read and written once each. Every figure is printed
// as seconds and as a ratio to the bare tokenisation of the same file in the same run.
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/LargestDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace wq;

// Each figure is the best of this many runs, so one hiccup of a shared machine does not decide it.
constexpr int kRuns = 3;

using bench::Document;
using bench::generatedWaypoint;
using bench::kWaypointCount;

void fillStore(AppContext& app)
{
    for (int i = 0; i < kWaypointCount; ++i)
        app.store.append(generatedWaypoint(i));
}

bool readDocument(AppContext& app, const QString& path)
{
    app.document = DocumentState{};
    app.document.FileName = path;
    return OpenGPX(app) && app.store.count() == kWaypointCount;
}

bool writeDocument(AppContext& app, const QString& path)
{
    app.document.FileName = path;
    return WriteGPX(app);
}

qint64 tokenise(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    return reader.hasError() ? -1 : tokens;
}

extern "C" char** environ;

// REFORMAT of `path` by the program itself, as a whole process without a display, for the target
// device in the settings under `configHome`. Gives its peak resident memory in bytes, 0 on failure.
// Must run in a small process: the kernel counts the memory of the process that spawns a child
// towards the child's peak, so the benchmark measures from a fresh copy of itself.
qint64 measureReformat(const QString& path, const QString& configHome)
{
    QByteArrayList variables{"XDG_CONFIG_HOME=" + QFile::encodeName(configHome)};
    for (char** e = environ; *e; ++e) {
        const QByteArray variable(*e);
        if (!variable.startsWith("DISPLAY=") && !variable.startsWith("WAYLAND_DISPLAY=")
            && !variable.startsWith("XDG_CONFIG_HOME="))
            variables << variable;
    }
    std::vector<char*> envp;
    for (QByteArray& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    QByteArray program(WAYQUILL_BINARY);
    QByteArray file = QFile::encodeName(path);
    QByteArray mode("REFORMAT");
    char* argv[] = {program.data(), file.data(), mode.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    return qint64(usage.ru_maxrss) * 1024;
}

constexpr char kMeasureOption[] = "--measure-reformat";

qint64 reformatAsProcess(const QString& path, const QString& configHome)
{
    QProcess measurer;
    measurer.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(kMeasureOption), path, configHome});
    if (!measurer.waitForFinished(-1) || measurer.exitCode() != 0)
        return 0;
    return measurer.readAllStandardOutput().trimmed().toLongLong();
}

// One line of the report: a task and the largest ratio to the tokenisation it may take.
struct Figure {
    const char* label;
    std::function<bool()> task;
    std::optional<double> targetRatio;
};

double bestSeconds(const Figure& figure)
{
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!figure.task()) {
            std::fprintf(stderr, "%s failed\n", figure.label);
            std::exit(1);
        }
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kMeasureOption) == 0) {
        const qint64 peak = measureReformat(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
        std::printf("%lld\n", static_cast<long long>(peak));
        return peak > 0 ? 0 : 1;
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString poiFile = folder.filePath(QStringLiteral("poi.gpx"));

    Document source;
    source.app.settings.TargetDevice = 1;
    fillStore(source.app);
    if (!writeDocument(source.app, poiFile)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(poiFile));
        return 1;
    }
    std::printf("%d waypoints, %.1f MB\n\n", kWaypointCount, QFileInfo(poiFile).size() / 1e6);

    // The settings the REFORMAT process reads: a device other than the file's, so it rewrites it.
    const QString configHome = folder.filePath(QStringLiteral("config"));
    QDir().mkpath(configHome + QStringLiteral("/Wayquill"));
    QFile settings(configHome + QStringLiteral("/Wayquill/Wayquill Editor.conf"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Options]\nTargetDevice=-5\n") < 0)
        return 1;
    settings.close();
    qint64 peakMemory = 0;

    Document reader;
    const QString rewritten = folder.filePath(QStringLiteral("rewritten.gpx"));
    // The first row is the baseline of every ratio; a further figure is one more row.
    std::vector<Figure> figures = {
        {"(a) tokenise with QXmlStreamReader", [&] { return tokenise(poiFile) > 0; }, std::nullopt},
        {"(b) read into the store with OpenGPX", [&] { return readDocument(reader.app, poiFile); }, 2.0},
        {"(c) write with WriteGPX", [&] { return writeDocument(source.app, rewritten); }, 1.0},
    };
    const bool programBuilt = *WAYQUILL_BINARY != '\0';
    if (programBuilt) {
        // Each run rewrites a fresh copy, so every run reads the same file.
        const QString copy = folder.filePath(QStringLiteral("reformatted.gpx"));
        figures.push_back({"(d) REFORMAT as a process", [&, copy] {
                               QFile::remove(copy);
                               QFile::remove(copy + QStringLiteral(".OLD"));
                               if (!QFile::copy(poiFile, copy))
                                   return false;
                               peakMemory = std::max(peakMemory, reformatAsProcess(copy, configHome));
                               return peakMemory > 0;
                           },
                           std::nullopt});
    }

    double baseline = 0;
    bool allMet = true;
    std::printf("%-40s %10s %8s %8s\n", "figure", "seconds", "ratio", "target");
    for (const Figure& figure : figures) {
        const double seconds = bestSeconds(figure);
        if (baseline == 0)
            baseline = seconds;
        const double ratio = seconds / baseline;
        const bool met = !figure.targetRatio || ratio <= *figure.targetRatio;
        allMet = allMet && met;
        if (figure.targetRatio)
            std::printf("%-40s %10.3f %8.2f   <= %.1f%s\n", figure.label, seconds, ratio,
                        *figure.targetRatio, met ? "" : "  MISSED");
        else
            std::printf("%-40s %10.3f %8.2f\n", figure.label, seconds, ratio);
    }
    if (!programBuilt)
        return allMet ? 0 : 2;
    // The whole program must stream the file, not hold it whole next to the store.
    const double fileSize = double(QFileInfo(poiFile).size()); // what each REFORMAT run read
    const double memoryRatio = peakMemory / fileSize;
    const bool memoryMet = memoryRatio <= 3.0;
    std::printf("%-40s %10.1f MB %5.2f x file   <= 3.0%s\n", "(d) peak memory of REFORMAT",
                peakMemory / 1e6, memoryRatio, memoryMet ? "" : "  MISSED");
    return allMet && memoryMet ? 0 : 2;
}
