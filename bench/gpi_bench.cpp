// The largest document, 32767 waypoints with addresses, phones, proximity alerts and descriptions,
// written as a Garmin POI (.gpi) file next to GPSBabel converting its GPX file to one, and that
// .gpi file read next to its GPX file. Each pair is taken in one run, best of several runs taken
// in turns, as processor time (GPSBabel's own, as a child process) and as elapsed time. GPSBabel
// takes over a minute on this file, hundreds of times the program's write, so it runs only
// twice: more runs could not change the outcome.
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/LargestDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <vector>

extern "C" char** environ;

namespace {

using namespace wq;

constexpr int kRuns = 7;
constexpr int kGpsbabelRuns = 2;

using bench::Document;
using bench::generatedWaypoint;
using bench::kWaypointCount;

// Seconds of one run of a part.
struct Seconds {
    double processor = 0;
    double elapsed = 0;
};

struct Best {
    Seconds best{1e300, 1e300};
    void take(const Seconds& s)
    {
        best.processor = std::min(best.processor, s.processor);
        best.elapsed = std::min(best.elapsed, s.elapsed);
    }
};

double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

Seconds timed(const std::function<bool()>& task, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    const double started = processorSeconds();
    if (!task()) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
    return {processorSeconds() - started, clock.nsecsElapsed() / 1e9};
}

// GPSBabel converting the GPX file, as a child process; its processor time from the kernel.
Seconds gpsbabelConverts(const QString& gpx, const QString& gpi)
{
    QByteArray program = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("gpsbabel")));
    QByteArray in = QFile::encodeName(gpx);
    QByteArray out = QFile::encodeName(gpi);
    char i[] = "-i", gpxFormat[] = "gpx", f[] = "-f", o[] = "-o", gpiFormat[] = "garmin_gpi", F[] = "-F";
    char* argv[] = {program.data(), i, gpxFormat, f, in.data(), o, gpiFormat, F, out.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "gpsbabel failed\n");
        std::exit(1);
    }
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), elapsed};
}

bool exportGpi(AppContext& app, const QString& path)
{
    GpiExportChoices choices;
    choices.category = QStringLiteral("Bench");
    const std::optional<GpiOutput> output = buildGpiOutput(app, choices, path);
    return output && putGpiFile(app, path, *output, false);
}

bool readInto(bool (*reader)(AppContext&), const QString& path)
{
    Document fresh;
    fresh.app.document.FileName = path;
    return reader(fresh.app) && fresh.app.store.count() == kWaypointCount;
}

void report(const char* what, const Seconds& ours, const Seconds& yardstick, double target)
{
    const double ratio = ours.processor / yardstick.processor;
    std::printf("%-44s %8.3f s  vs %8.3f s   ratio %5.2f  (target <= %.1f)%s\n", what, ours.processor,
                yardstick.processor, ratio, target, ratio <= target ? "" : "  MISSED");
    std::printf("%-44s %8.3f s  vs %8.3f s   ratio %5.2f\n", "    elapsed", ours.elapsed,
                yardstick.elapsed, ours.elapsed / yardstick.elapsed);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) {
        std::fprintf(stderr, "gpsbabel is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    const QString gpx = folder.filePath(QStringLiteral("poi.gpx"));
    const QString ours = folder.filePath(QStringLiteral("ours.gpi"));
    const QString theirs = folder.filePath(QStringLiteral("gpsbabel.gpi"));

    Document source;
    for (int i = 0; i < kWaypointCount; ++i)
        source.app.store.append(generatedWaypoint(i));
    source.app.document.FileName = gpx;
    if (!WriteGPX(source.app) || !exportGpi(source.app, ours)) {
        std::fprintf(stderr, "could not write the files\n");
        return 1;
    }
    std::printf("%d waypoints: GPX %.1f MB, .gpi %.1f MB\n", kWaypointCount, QFileInfo(gpx).size() / 1e6,
                QFileInfo(ours).size() / 1e6);

    Best write, convert, readGpi, readGpx;
    for (int run = 0; run < kRuns; ++run) {
        if (run < kGpsbabelRuns)
            convert.take(gpsbabelConverts(gpx, theirs));
        write.take(timed([&] { return exportGpi(source.app, ours); }, "writing the .gpi file"));
        readGpx.take(timed([&] { return readInto(&OpenGPX, gpx); }, "reading the GPX file"));
        readGpi.take(timed([&] { return readInto(&OpenGPI, ours); }, "reading the .gpi file"));
    }
    std::printf("processor time, best of %d runs taken in turns (GPSBabel: %d)\n", kRuns, kGpsbabelRuns);
    report("write .gpi from the document vs GPSBabel", write.best, convert.best, 0.5);
    report("read the .gpi file vs its GPX file", readGpi.best, readGpx.best, 1.0);
    const bool met = write.best.processor <= 0.5 * convert.best.processor
                     && readGpi.best.processor <= readGpx.best.processor;
    return met ? 0 : 2;
}
