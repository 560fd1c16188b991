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
#include "support/LargeDocument.h"
#include "support/MeasuredProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
    return output && putGpiFile(app, path, *output);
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
    return met ? 0 : 2;
}
