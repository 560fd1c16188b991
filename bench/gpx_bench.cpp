// The largest document, 32767 waypoints with addresses, phones, proximity alerts and
// descriptions (a GPX file of about 31 MiB), read and written once each. Every figure is printed
// as seconds and as a ratio to the bare XML walk over the same file in the same run.
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/BareWalk.h"
#include "support/LargeDocument.h"
#include "support/MeasuredProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace wq;

// Each figure is the best of this many runs, so one hiccup of a shared machine does not decide it.
constexpr int kRuns = 3;

using bench::Document;

bool readDocument(AppContext& app, const QString& path)
{
    app.document = DocumentState{};
    app.document.FileName = path;
    return OpenGPX(app) && app.store.count() == bench::kLargestDocument;
}

bool writeDocument(AppContext& app, const QString& path)
{
    app.document.FileName = path;
    return WriteGPX(app);
}

// REFORMAT of `path` by the program itself, as a whole process without a display, for the target
// device in the settings under `configHome`. Gives its peak resident memory in bytes, 0 on failure.
double reformatAsProcess(const QString& path, const QString& configHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    const bench::ProcessFigures run = bench::measureProcess(
        {QStringLiteral(WAYQUILL_BINARY), path, QStringLiteral("REFORMAT")}, environment.toStringList());
    return run.exitCode == 0 ? run.peakBytes : 0;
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
    bench::answerMeasureRequest(argc, argv);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString poiFile = folder.filePath(QStringLiteral("poi.gpx"));

    Document source;
    source.app.settings.TargetDevice = 1;
    bench::fillWithLargestDocument(source.app);
    if (!writeDocument(source.app, poiFile)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(poiFile));
        return 1;
    }
    std::printf("%d waypoints, %.1f MB\n\n", bench::kLargestDocument, QFileInfo(poiFile).size() / 1e6);

    // The settings the REFORMAT process reads: a device other than the file's, so it rewrites it.
    const QString configHome = folder.filePath(QStringLiteral("config"));
    QDir().mkpath(configHome + QStringLiteral("/Wayquill"));
    QFile settings(configHome + QStringLiteral("/Wayquill/Wayquill Editor.conf"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Options]\nTargetDevice=-5\n") < 0)
        return 1;
    settings.close();
    double peakMemory = 0;

    Document reader;
    const QString rewritten = folder.filePath(QStringLiteral("rewritten.gpx"));
    // The first row is the baseline of every ratio; a further figure is one more row.
    std::vector<Figure> figures = {
        {"(a) the XML walk alone", [&] { return bench::walkWithoutReading(poiFile); }, std::nullopt},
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
