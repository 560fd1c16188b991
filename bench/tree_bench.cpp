// Tree figures at the largest document, 32767 waypoints, as ratios taken in one run:
//   building the tree          <= 3 x reading the file
//   ticking and unticking root <= 1 x reading the file (32767 commits each way)
//   a sorted build             <= 2 x an unsorted one
// Runs the real window offscreen: QT_QPA_PLATFORM=offscreen build/bench/tree_bench

#include "app/TreeSelection.h"
#include "context/WaypointOperations.h"
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/QuietUserInterface.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWaypoints = 32767;

// Waypoints as a large real collection holds them: addresses, phones, descriptions.
void fillStore(wq::AppContext& app)
{
    for (int i = 0; i < kWaypoints; ++i) {
        wq::WaypointRecord r;
        // 7919 shares no factor with 32767, so each five-digit prefix occurs once, in scattered
        // order: i = 1 gives 07919 and i = 5 gives 06828. Store order is thus far from name order.
        // The largest product, about 259 million, fits an int.
        r.Name = QStringLiteral("Camera %1 %2").arg((i * 7919) % kWaypoints, 5, 10, QLatin1Char('0')).arg(i);
        // The remainders by 1000 and 977 repeat together only after 977,000 waypoints, so no two
        // here share a position.
        r.Latitude = QString::number(50.0 + (i % 1000) / 1000.0, 'f', 6);
        r.Longitude = QString::number(-2.0 + (i % 977) / 977.0, 'f', 6);
        r.Description = QStringLiteral("Fixed speed camera on the ring road, northbound lane %1").arg(i % 4);
        r.StreetAddress1 = QStringLiteral("%1 High Street").arg(i % 300);
        r.City = QStringLiteral("Townsville");
        r.PostalCode = QStringLiteral("AB%1 2CD").arg(i % 99);
        r.Country = QStringLiteral("United Kingdom");
        r.Phone = QStringLiteral("01632 %1").arg(100000 + i);
        r.Proximity = QStringLiteral("400.0");
        r.Speed = QStringLiteral("50");
        app.store.append(r);
    }
    // append is given just the record, so the document's own counts are set here to match the
    // loop. CurrentIndex counts from 1.
    app.document.WaypointCount = kWaypoints;
    app.document.SelectedCount = kWaypoints;
    app.document.CurrentIndex = 1;
    app.document.Loaded = true;
}

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Prints the verdict and nothing more; a figure marked OVER does not change the exit code.
void report(const char* what, double value, double limit)
{
    std::printf("%-44s %6.2f  (target <= %.0f) %s\n", what, value, limit, value <= limit ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, since that is when Qt picks its platform. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    wq::bench::QuietUserInterface ui;
    wq::MainWindow window(ui);
    wq::AppContext& app = window.app();
    app.document.FileName = QDir(dir.path()).filePath(QStringLiteral("large.gpx"));

    fillStore(app);
    wq::WriteGPX(app);
    // The store and the document state are emptied so that the timed read starts from nothing. The
    // new state has lost the file name, so it is set again.
    app.store.clear();
    app.document = wq::DocumentState{};
    app.document.FileName = QDir(dir.path()).filePath(QStringLiteral("large.gpx"));

    // This time is the divisor for the build and both toggles.
    const double read = millisecondsOf([&] { wq::OpenGPX(app); });
    app.document.Loaded = true;
    app.document.CurrentIndex = 1;
    wq::ShowCurrentWaypoint(app);
    const double build = millisecondsOf([&] { wq::BuildTree(app, false); });
    // Order matters from here on: the toggles act on the tree just built, and ticking starts from
    // the state unticking left.
    const double untick = millisecondsOf([&] { wq::RootCheckToggled(app, false); });
    const double tick = millisecondsOf([&] { wq::RootCheckToggled(app, true); });
    const double sorted = millisecondsOf([&] { wq::BuildTree(app, true); });

    std::printf("%d waypoints: read %.0f ms, build %.0f ms, untick %.0f ms, tick %.0f ms, sorted build %.0f ms\n",
                app.store.count(), read, build, untick, tick, sorted);
    // Dividing by a time from the same run makes the result depend less on the machine: a 500 ms
    // build against a 200 ms read gives 2.50, within the limit of 3.
    report("tree build / file read", build / read, 3);
    report("root untick (one toggle) / file read", untick / read, 1);
    report("root tick (one toggle) / file read", tick / read, 1);
    report("sorted build / unsorted build", sorted / build, 2);
    return 0;
}
