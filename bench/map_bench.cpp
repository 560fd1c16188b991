// Map figures at the largest document, 32767 waypoints, as ratios taken in one run:
//   painting the map in a 1000 x 700 view (tiles in memory)   <= 0.1 x the same markers drawn as
//                                                                 one QGraphicsItem each
//   finding the marker under a click                          <= 0.01 x a scan of every marker
//   showing the Map window, first paint included              <= 0.2 x File|Open of the document
// Runs the real window offscreen: QT_QPA_PLATFORM=offscreen build/bench/map_bench

#include "formats/gpx/GpxWriter.h"
#include "map/MapMarkers.h"
#include "map/MarkerIndex.h"
#include "support/LargeDocument.h"
#include "support/QuietUserInterface.h"
#include "ui/MainWindow.h"
#include "ui/MapCanvas.h"
#include "ui/MapWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace wq;

constexpr QSize kView{1000, 700};
constexpr int kRounds = 7;
constexpr int kClicks = 10000;

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The median of a few rounds.
double medianOf(const std::function<void()>& work)
{
    std::vector<double> rounds;
    for (int i = 0; i < kRounds; ++i)
        rounds.push_back(millisecondsOf(work));
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

bool report(const char* what, double ours, double theirs, double target)
{
    const double ratio = ours / theirs;
    std::printf("%-52s %9.3f %9.3f %7.4f  (target <= %.2f) %s\n", what, ours, theirs, ratio, target,
                ratio <= target ? "ok" : "OVER");
    return ratio <= target;
}

[[noreturn]] void failed(const char* what)
{
    std::fprintf(stderr, "map_bench: %s failed\n", what);
    std::exit(1);
}

QPixmap plainTile()
{
    QPixmap tile(kTileSize, kTileSize);
    tile.fill(QColor(0xc8, 0xe6, 0xc9));
    return tile;
}

// The tiles of the canvas's view, all in memory.
void fillTiles(MapCanvas& canvas)
{
    const QPixmap tile = plainTile();
    const QRectF area = canvas.viewport().worldArea();
    for (const PlacedTile& placed : tilesCovering(area, canvas.viewport().zoom()))
        canvas.addTile(placed.key, tile);
}

// The way peer viewers draw: one item per marker in a scene, over the tiles as items too.
double paintAsSceneItems(const std::vector<MapMarker>& markers, const MapViewport& view)
{
    QGraphicsScene scene;
    const double side = view.worldPixels();
    const QPixmap tile = plainTile();
    for (const PlacedTile& placed : tilesCovering(view.worldArea(), view.zoom()))
        scene.addPixmap(tile)->setPos(placed.topLeft);
    for (const MapMarker& marker : markers) {
        auto* item = scene.addEllipse(-5, -5, 11, 11, QPen(QColor(0x0c, 0x2a, 0x60), 1.2), QColor(0x1f, 0x5f, 0xc8));
        item->setPos(marker.point.x * side, marker.point.y * side);
    }
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    return medianOf([&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(), QSizeF(kView)), view.worldArea());
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("largest.gpx"));
    {
        bench::Document document;
        bench::fillWithLargestDocument(document.app);
        document.app.document.FileName = path;
        if (!WriteGPX(document.app))
            failed("writing the document");
    }

    bench::QuietUserInterface ui;
    MemorySettingsStorage storage;
    MainWindow window(ui, storage);
    window.show();
    QCoreApplication::processEvents();
    const double open = millisecondsOf([&] {
        window.openFile(path);
        QCoreApplication::processEvents();
    });
    if (window.app().store.count() != bench::kLargestDocument)
        failed("opening the document");

    // Until the map shows the document; the paint at the end may repeat one made already.
    const double show = millisecondsOf([&] {
        window.mapAction()->trigger();
        MapCanvas* shown = window.mapWindow()->canvas();
        while (shown->markers().size() != size_t(bench::kLargestDocument))
            QCoreApplication::processEvents();
        shown->repaint();
    });

    // The map of the whole document, as the Map window first shows it, in a 1000 x 700 view.
    MapCanvas canvas;
    canvas.resize(kView);
    canvas.show();
    QCoreApplication::processEvents();
    canvas.setMarkers(markersOf(window.app()));
    canvas.showAllMarkers();
    canvas.setTilesShown(true);
    fillTiles(canvas);
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    const double paint = medianOf([&] { canvas.render(&image); });
    const double scene = paintAsSceneItems(canvas.markers(), canvas.viewport());

    // Clicks all over the view: the index against a look at every marker.
    QRandomGenerator random(11);
    std::vector<QPointF> clicks;
    for (int i = 0; i < kClicks; ++i)
        clicks.emplace_back(random.bounded(double(kView.width())), random.bounded(double(kView.height())));
    const MarkerIndex& index = canvas.index();
    int found = 0;
    const double indexed = millisecondsOf([&] {
        for (const QPointF& click : clicks)
            found += index.markerAt(click).has_value();
    });
    // The scan is slow: a tenth of the clicks, the time taken ten times.
    int disagreements = 0;
    const double scanned = 10 * millisecondsOf([&] {
        for (int i = 0; i < kClicks / 10; ++i)
            disagreements += nearestMarkerByScan(canvas.markers(), canvas.viewport(), clicks[size_t(i)])
                             != index.markerAt(clicks[size_t(i)]);
    });
    const double build = medianOf([&] { MarkerIndex(canvas.markers(), canvas.viewport(), 10); });

    std::printf("%d waypoints, %zu markers drawn at zoom %d; %d of %d clicks found a marker\n",
                bench::kLargestDocument, canvas.index().drawn().size(), canvas.viewport().zoom(), found, kClicks);
    std::printf("File|Open %.0f ms, Map window shown %.0f ms, paint %.2f ms, scene %.2f ms, %d clicks: index "
                "%.2f ms, scan about %.0f ms, index built in %.2f ms\n",
                open, show, paint, scene, kClicks, indexed, scanned, build);
    std::printf("%-52s %9s %9s %7s\n", "", "ours ms", "theirs", "ratio");
    bool met = report("painting the map / one scene item per marker", paint, scene, 0.1);
    met = report("finding the marker under a click / a scan", indexed, scanned, 0.01) && met;
    met = report("showing the Map window / File|Open", show, open, 0.2) && met;
    if (disagreements != 0) {
        std::printf("the index and the scan disagreed on %d clicks\n", disagreements);
        return 1;
    }
    return met ? 0 : 1;
}
