// The largest document, 32767 waypoints with addresses, phones, proximity alerts and descriptions,
// written as a Garmin POI (.gpi) file next to GPSBabel converting its GPX file to one, and that
// .gpi file read next to its GPX file. Each pair is taken in one run, best of several runs taken
// in turns, as processor time (GPSBabel's own, as a child process) and as elapsed time. GPSBabel
// takes over a minute on this file, hundreds of times the program's write, so it runs only
// twice: more runs could not change the outcome.
//
// Then the same waypoints as a collection of eight GPX files: the program writing the folder as
// one .gpi file (`wayquill FOLDER GPI`) against GPSBabel reading the eight files into one .gpi
// file, both as whole processes started from a fresh copy of this benchmark, in processor time
// and peak memory.
#include "formats/gpi/GpiExport.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/LargeDocument.h"
#include "support/MeasuredProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace wq;

constexpr int kRuns = 7;
constexpr int kGpsbabelRuns = 2;
constexpr int kCollectionFiles = 8;
constexpr int kCollectionRuns = 3;

using bench::Document;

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
    const bench::ProcessFigures run = bench::runAndMeasure(
        {QStandardPaths::findExecutable(QStringLiteral("gpsbabel")), QStringLiteral("-i"), QStringLiteral("gpx"),
         QStringLiteral("-f"), gpx, QStringLiteral("-o"), QStringLiteral("garmin_gpi"), QStringLiteral("-F"), gpi},
        QProcess::systemEnvironment());
    if (run.exitCode != 0) {
        std::fprintf(stderr, "gpsbabel failed\n");
        std::exit(1);
    }
    return {run.cpuSeconds, run.wallSeconds};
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
    return reader(fresh.app) && fresh.app.store.count() == bench::kLargestDocument;
}

void report(const char* what, const Seconds& ours, const Seconds& yardstick, double target)
{
    const double ratio = ours.processor / yardstick.processor;
    std::printf("%-44s %8.3f s  vs %8.3f s   ratio %5.2f  (target <= %.1f)%s\n", what, ours.processor,
                yardstick.processor, ratio, target, ratio <= target ? "" : "  MISSED");
    std::printf("%-44s %8.3f s  vs %8.3f s   ratio %5.2f\n", "    elapsed", ours.elapsed,
                yardstick.elapsed, ours.elapsed / yardstick.elapsed);
}

// The largest document cut into eight GPX files in the folder, in turn.
QStringList writeCollection(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList files;
    const int share = (bench::kLargestDocument + kCollectionFiles - 1) / kCollectionFiles;
    for (int k = 0; k < kCollectionFiles; ++k) {
        Document part;
        const int end = std::min(bench::kLargestDocument, (k + 1) * share);
        for (int i = k * share; i < end; ++i)
            part.app.store.append(bench::generatedWaypoint(i));
        part.app.document.WaypointCount = qint16(part.app.store.count());
        part.app.document.SelectedCount = part.app.document.WaypointCount;
        part.app.document.FileName = QDir(folder).filePath(QStringLiteral("part %1.gpx").arg(k + 1));
        if (!WriteGPX(part.app))
            return {};
        files << part.app.document.FileName;
    }
    return files;
}

bench::ProcessFigures measured(const char* what, const QStringList& command, const QStringList& environment)
{
    const bench::ProcessFigures run = bench::measureProcess(command, environment);
    if (run.exitCode != 0) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
    return run;
}

// Gives whether the targets were met: half GPSBabel's processor time, no more than its memory.
bool benchCollection(const QString& root)
{
    if (QString(WAYQUILL_BINARY).isEmpty()) {
        std::printf("collection: built without the program, skipped\n");
        return true;
    }
    const QString folder = QDir(root).filePath(QStringLiteral("Collection"));
    const QStringList files = writeCollection(folder);
    if (files.size() != kCollectionFiles) {
        std::fprintf(stderr, "could not write the collection\n");
        std::exit(1);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(root).filePath(QStringLiteral("config")));
    const QStringList variables = environment.toStringList();

    QStringList gpsbabel{QStandardPaths::findExecutable(QStringLiteral("gpsbabel")), QStringLiteral("-i"),
                         QStringLiteral("gpx")};
    for (const QString& file : files)
        gpsbabel << QStringLiteral("-f") << file;
    gpsbabel << QStringLiteral("-o") << QStringLiteral("garmin_gpi") << QStringLiteral("-F")
             << QDir(root).filePath(QStringLiteral("gpsbabel collection.gpi"));
    const bench::ProcessFigures theirs = measured("gpsbabel on the collection", gpsbabel, variables);

    bench::ProcessFigures ours{1e300, 1e300, 1e300, 0};
    for (int run = 0; run < kCollectionRuns; ++run) {
        const bench::ProcessFigures r =
            measured("wayquill FOLDER GPI", {QStringLiteral(WAYQUILL_BINARY), folder, QStringLiteral("GPI")}, variables);
        ours.cpuSeconds = std::min(ours.cpuSeconds, r.cpuSeconds);
        ours.wallSeconds = std::min(ours.wallSeconds, r.wallSeconds);
        ours.peakBytes = std::min(ours.peakBytes, r.peakBytes);
    }
    const double time = ours.cpuSeconds / theirs.cpuSeconds;
    const double memory = ours.peakBytes / theirs.peakBytes;
    std::printf("collection of %d GPX files, %d waypoints, as one .gpi (best of %d, GPSBabel once)\n",
                kCollectionFiles, bench::kLargestDocument, kCollectionRuns);
    std::printf("%-44s %8.3f s  vs %8.3f s   ratio %5.2f  (target <= 0.5)%s\n", "FOLDER GPI vs GPSBabel, processor",
                ours.cpuSeconds, theirs.cpuSeconds, time, time <= 0.5 ? "" : "  MISSED");
    std::printf("%-44s %8.1f MB vs %8.1f MB  ratio %5.2f  (target <= 1.0)%s\n", "    peak memory", ours.peakBytes / 1e6,
                theirs.peakBytes / 1e6, memory, memory <= 1.0 ? "" : "  MISSED");
    return time <= 0.5 && memory <= 1.0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::answerMeasureRequest(argc, argv);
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
    bench::fillWithLargestDocument(source.app);
    source.app.document.FileName = gpx;
    if (!WriteGPX(source.app) || !exportGpi(source.app, ours)) {
        std::fprintf(stderr, "could not write the files\n");
        return 1;
    }
    std::printf("%d waypoints: GPX %.1f MB, .gpi %.1f MB\n", bench::kLargestDocument, QFileInfo(gpx).size() / 1e6,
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
    const bool collectionMet = benchCollection(folder.path());
    return met && collectionMet ? 0 : 2;
}
