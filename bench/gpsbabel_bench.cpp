// The largest document against GPSBabel, the yardstick of the program's speed and memory: both
// programs on the same files, in turns, in one run, the figures printed as ratios.
//   REFORMAT of the GPX file as a whole process     <= 0.5 x the time of GPSBabel's gpx -> gpx,
//                                                    <= 1.0 x its peak memory
//   File|Open of that file in the window, until the tree is filled and the first waypoint shown
//                                                    <= 0.5 x the time of the same GPSBabel run
//   reading the KML file as a whole process          <= 0.5 x the time of GPSBabel's kml -> gpx
// Times are processor time (user and system): steadier than the clock on a busy machine. Each is
// the best of the rounds; the ratios of every round are printed too, to show their spread.
// Needs gpsbabel (./bench.sh installs it) and skips without it. Runs the real window offscreen.
#include "formats/gpx/GpxWriter.h"
#include "formats/kml/KmlWriter.h"
#include "support/LargeDocument.h"
#include "support/MeasuredProcess.h"
#include "support/QuietUserInterface.h"
#include "support/SilentUserInterface.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace wq;

constexpr int kRounds = 5;

// The best and every round of one figure.
struct Series {
    double best = 1e300;
    double peakBytes = 0;
    std::vector<double> rounds;

    void add(double seconds, double peak = 0)
    {
        best = std::min(best, seconds);
        peakBytes = std::max(peakBytes, peak);
        rounds.push_back(seconds);
    }
};

[[noreturn]] void failed(const char* what)
{
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void writeLargestDocument(const QString& gpxPath, const QString& kmlPath)
{
    bench::SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
    app.settings.TargetDevice = 1;
    bench::fillWithLargestDocument(app);
    app.document.FileName = gpxPath;
    if (!WriteGPX(app) || !WriteKML(app, kmlPath, false))
        failed("writing the files");
}

// The program's unattended run: no display, the settings under `configHome`.
QStringList programEnvironment(const QString& configHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return environment.toStringList();
}

bench::ProcessFigures measured(const char* what, const QStringList& command, const QStringList& environment,
                               int expectedExitCode = 0)
{
    const bench::ProcessFigures run = bench::measureProcess(command, environment);
    if (run.exitCode != expectedExitCode)
        failed(what);
    return run;
}

// File|Open of `path` in a fresh window, until the tree is filled, the first waypoint shown and
// the window painted.
double openInWindow(const QString& path)
{
    bench::QuietUserInterface ui;
    MainWindow window(ui);
    window.show();
    QCoreApplication::processEvents();
    const double start = processSeconds();
    window.openFile(path);
    QCoreApplication::processEvents();
    const double seconds = processSeconds() - start;
    const QTreeWidgetItem* root = window.tree().topLevelItem(0);
    const bool filled = root && root->childCount() == bench::kLargestDocument;
    // Box 3 is the name.
    const bool firstShown = window.editor().box(3)->text() == bench::generatedWaypoint(0).Name;
    if (!filled || !firstShown)
        failed("opening the file in the window");
    return seconds;
}

bool report(const char* what, double ours, double theirs, std::optional<double> target)
{
    const double ratio = ours / theirs;
    const bool met = !target || ratio <= *target;
    std::printf("%-46s %8.3f %8.3f %7.2f", what, ours, theirs, ratio);
    if (target)
        std::printf("   <= %.2f%s", *target, met ? "" : "  MISSED");
    std::printf("\n");
    return met;
}

void printRounds(const char* what, const Series& ours, const Series& theirs)
{
    std::printf("  %-44s", what);
    for (std::size_t i = 0; i < ours.rounds.size(); ++i)
        std::printf(" %5.2f", ours.rounds[i] / theirs.rounds[i]);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    bench::answerMeasureRequest(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        std::printf("gpsbabel is not installed, so there is nothing to compare with: skipped "
                    "(./bench.sh installs it)\n");
        return 0;
    }
    QTemporaryDir folder;
    const QString gpxFile = folder.filePath(QStringLiteral("poi.gpx"));
    const QString kmlFile = folder.filePath(QStringLiteral("poi.kml"));
    writeLargestDocument(gpxFile, kmlFile);
    // The settings REFORMAT reads: a device other than the file's, so that it rewrites the file.
    const QString configHome = folder.filePath(QStringLiteral("config"));
    QDir().mkpath(configHome + QStringLiteral("/Wayquill"));
    QFile settings(configHome + QStringLiteral("/Wayquill/Wayquill Editor.conf"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Options]\nTargetDevice=-5\n") < 0)
        failed("writing the settings");
    settings.close();

    const QString program = QStringLiteral(WAYQUILL_BINARY);
    const QStringList ourEnvironment = programEnvironment(configHome);
    const QStringList theirEnvironment = QProcessEnvironment::systemEnvironment().toStringList();
    const QString babelOutput = folder.filePath(QStringLiteral("gpsbabel.gpx"));
    const QString gpxCopy = folder.filePath(QStringLiteral("reformatted.gpx"));
    const QString kmlCopy = folder.filePath(QStringLiteral("read.kml"));
    // GPSBabel reading `file` in `format` and writing it as GPX.
    const auto gpsbabelToGpx = [&](const QString& format, const QString& file) {
        return measured("gpsbabel",
                        {gpsbabel, QStringLiteral("-i"), format, QStringLiteral("-f"), file,
                         QStringLiteral("-o"), QStringLiteral("gpx"), QStringLiteral("-F"), babelOutput},
                        theirEnvironment);
    };
    // REFORMAT of a fresh copy of `file`, so that every run reads the same file. A KML file is
    // read whole and then refused (exit status 1).
    const auto reformatCopy = [&](const QString& file, const QString& copy, int expectedExitCode) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral(".OLD"));
        if (!QFile::copy(file, copy))
            failed("copying the file");
        return measured("REFORMAT", {program, copy, QStringLiteral("REFORMAT")}, ourEnvironment,
                        expectedExitCode);
    };
    Series babelGpx, reformat, window, babelKml, kmlRead;
    for (int round = 0; round < kRounds; ++round) {
        const bench::ProcessFigures theirs = gpsbabelToGpx(QStringLiteral("gpx"), gpxFile);
        babelGpx.add(theirs.cpuSeconds, theirs.peakBytes);
        const bench::ProcessFigures ours = reformatCopy(gpxFile, gpxCopy, 0);
        reformat.add(ours.cpuSeconds, ours.peakBytes);
        window.add(openInWindow(gpxFile));
        const bench::ProcessFigures theirKml = gpsbabelToGpx(QStringLiteral("kml"), kmlFile);
        babelKml.add(theirKml.cpuSeconds, theirKml.peakBytes);
        const bench::ProcessFigures ourKml = reformatCopy(kmlFile, kmlCopy, 1);
        kmlRead.add(ourKml.cpuSeconds, ourKml.peakBytes);
    }

    std::printf("%d waypoints: GPX %.1f MB, KML %.1f MB; processor seconds, best of %d rounds\n\n",
                bench::kLargestDocument, QFileInfo(gpxFile).size() / 1e6,
                QFileInfo(kmlFile).size() / 1e6, kRounds);
    std::printf("%-46s %8s %8s %7s\n", "figure", "ours", "GPSBabel", "ratio");
    bool met = report("REFORMAT of the GPX file (gpx -> gpx)", reformat.best, babelGpx.best, 0.5);
    met = report("File|Open in the window (against gpx -> gpx)", window.best, babelGpx.best, 0.5) && met;
    met = report("reading the KML file (kml -> gpx)", kmlRead.best, babelKml.best, 0.5) && met;
    std::printf("\n%-46s %8s %8s %7s\n", "peak memory", "MB", "MB", "ratio");
    met = report("REFORMAT of the GPX file", reformat.peakBytes / 1e6, babelGpx.peakBytes / 1e6, 1.0) && met;
    report("reading the KML file", kmlRead.peakBytes / 1e6, babelKml.peakBytes / 1e6, std::nullopt);
    std::printf("\nratio of each round\n");
    printRounds("REFORMAT", reformat, babelGpx);
    printRounds("File|Open in the window", window, babelGpx);
    printRounds("reading the KML file", kmlRead, babelKml);
    return met ? 0 : 2;
}
