/*
 * Drives the map window through a whole MainWindow, with scripted answers in place of dialogs and
 * settings held in memory. The fixture fills the document with waypoints, opens the map through
 * its menu action and sends mouse and key events to the canvas. The tests then compare the
 * canvas's markers and view with the store, the tree and the editor, since one waypoint shows in
 * each of them. A document is loaded before the map is opened, and the canvas helpers work only
 * once it is open. Two tests go on to the tile images, one from a test server and one from a
 * folder.
 */
#include "app/TreeSelection.h"
#include "context/WaypointOperations.h"
#include "map/MapSettings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "support/TileServer.h"
#include "text/NumberText.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"
#include "ui/MapCanvas.h"
#include "ui/MapWindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace wq {
namespace {

using test::waitUntil;

// WAYQUILL_TEST_DATA has to expand to a string literal, because the compiler joins it to the rest
// of the path. The file holds five waypoints, a number that two tests count on.
const QString kSample = QStringLiteral(WAYQUILL_TEST_DATA "/../samples/plain.gpx");
// showsTiles looks for exactly this colour. That works because PNG is lossless, so the colour
// comes out of the decoder unchanged.
const QColor kTileColour(0xc8, 0xe6, 0xc9);

// A plain tile: a light colour, with its number and a darker border when `labelled`.
QByteArray plainTile(const TileKey& key, bool labelled)
{
    // 256 x 256 pixels. The key matters only for a labelled tile; unlabelled tiles all look the
    // same.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(kTileColour);
    if (labelled) {
        // The painter lives only in this block, so it has finished with the image before the image
        // is saved.
        QPainter painter(&tile);
        painter.setPen(QColor(0xa5, 0xc8, 0xa7));
        // A one-pixel outline of a rectangle 255 wide reaches from pixel 0 to pixel 255, so the
        // border lies just inside the tile's edge.
        painter.drawRect(0, 0, 255, 255);
        painter.setPen(QColor(0x6a, 0x8f, 0x6c));
        painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter,
                         QStringLiteral("%1/%2/%3").arg(key.zoom).arg(key.x).arg(key.y));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

class MapWindowTest : public testing::Test {
protected:
    // The order of these members matters: window is built on references to ui and storage, and app
    // refers to what window returns. They are destroyed in reverse, so window goes while both are
    // still there.
    test::ScriptedUserInterface ui;
    MemorySettingsStorage storage;
    MainWindow window{ui, storage};
    AppContext& app = window.app();
    QTemporaryDir dir;

    // Waypoints named and placed as given, the first one current.
    void load(const QList<std::tuple<QString, double, double>>& waypoints)
    {
        // The store keeps coordinates as text. Six decimals turn 51.28 into "51.280000", the form
        // the tests compare with, and QString::number writes a point whatever the locale.
        for (const auto& [name, latitude, longitude] : waypoints) {
            WaypointRecord r = blankWaypoint(app.decimalSymbol);
            r.Name = name;
            r.Latitude = QString::number(latitude, 'f', 6);
            r.Longitude = QString::number(longitude, 'f', 6);
            r.NodeColour = kColourBlue;
            app.store.append(r);
        }
        // No file is written under this name; it gives the map its title, "Map - poi.gpx".
        app.document.FileName = QDir(dir.path()).filePath("poi.gpx");
        app.document.Loaded = true;
        app.document.WaypointCount = qint16(app.store.count());
        app.document.SelectedCount = app.document.WaypointCount;
        // Waypoints are counted from 1 here and in store.at, while the tree's child items are
        // counted from 0. Abbey is therefore store.at(1) but child(0).
        app.document.CurrentIndex = 1;
        BuildTree(app, false);
        ShowCurrentWaypoint(app);
        // The document is filled in directly instead of through openFile, so the controls that the
        // tests use are enabled here.
        for (const Control control : {Control::Tree, Control::EditorFrame, Control::AddWaypoint,
                                      Control::DeleteWaypoint, Control::Merge})
            window.setEnabled(control, true);
        // Cleared last, so that a later check of Changed speaks only of what the test itself did.
        app.document.Changed = false;
    }

    // Store index 1 is Abbey, 2 is Bridge and 3 is Castle. They lie within half a degree of each
    // other, so one view holds them all.
    void loadThree() { load({{"Abbey", 51.28, 1.08}, {"Bridge", 51.13, 1.31}, {"Castle", 51.21, 0.99}}); }

    // The action is a toggle, so this is called once, while the map is closed. Pending events are
    // handled before it returns, so callers can ask for marker positions straight away.
    MapWindow& openMap()
    {
        window.mapAction()->trigger();
        MapWindow* map = window.mapWindow();
        EXPECT_TRUE(map && map->isVisible());
        settle();
        return *map;
    }
    // Usable only after openMap, as the main window has no map window before that.
    MapCanvas& canvas() const { return *window.mapWindow()->canvas(); }

    // One pass may post new events, such as a layout or a repaint that follows a change, so the
    // queue is worked through three times.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Gives the first marker of that name, or null. The tests look a marker up again after each
    // change and do not keep the pointer.
    const MapMarker* marker(const QString& name) const
    {
        for (const MapMarker& m : canvas().markers()) {
            if (m.name == name)
                return &m;
        }
        return nullptr;
    }
    // The marker's place in canvas pixels under the present view. After a pan or zoom it has to be
    // asked for again. A missing marker fails the test and gives the point (0, 0).
    QPointF markerAt(const QString& name) const
    {
        const MapMarker* m = marker(name);
        EXPECT_NE(m, nullptr) << name.toStdString();
        return m ? canvas().viewport().toView(m->point) : QPointF();
    }

    // Qt tells the button that caused an event from the buttons held during it. A move is caused
    // by none, so it carries NoButton beside the held ones, and a hover passes NoButton for both.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
    }
    // Moves in four equal steps, so the canvas sees a movement and not one jump: an offset of (80,
    // -40) passes (20, -10), (40, -20) and (60, -30). beforeRelease runs at the end point with the
    // button still down. The release itself reports no held buttons, as a real one does.
    void drag(QPointF from, QPointF to, const std::function<void()>& beforeRelease = {})
    {
        mouse(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 4);
        if (beforeRelease)
            beforeRelease();
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        settle();
    }
    void unlockCoordinates() { window.editor().geoLock(1)->click(); }
    QString box(int index) const { return window.editor().box(index)->text(); }
    // Typed into a box and confirmed with Enter, which validates it.
    void type(int index, const QString& text)
    {
        window.editor().box(index)->setText(text);
        QTest::keyClick(window.editor().box(index), Qt::Key_Return);
        settle();
    }
    // Whether most of the middle row of the map has the colour of the tiles.
    bool showsTiles() const
    {
        // The picture's own width is used, which may differ from the widget's on a scaled screen.
        // Asking for just over half leaves room for markers, labels and tile borders on the row.
        const QImage picture = canvas().grab().toImage();
        int coloured = 0;
        for (int x = 0; x < picture.width(); ++x)
            coloured += picture.pixelColor(x, picture.height() / 2) == kTileColour;
        return coloured > picture.width() / 2;
    }
    QString currentNode() const { return window.tree().currentItem()->text(0); }
};

TEST_F(MapWindowTest, ToolsMapOpensTheWindowOnEveryWaypointAndClosesIt)
{
    const QAction* action = window.findChild<QAction*>("mnuMap");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Map");
    EXPECT_EQ(action->shortcut(), QKeySequence("F5"));
    EXPECT_TRUE(action->isCheckable());
    EXPECT_EQ(window.mapWindow(), nullptr) << "the map never opens by itself";

    loadThree();
    MapWindow& map = openMap();
    EXPECT_TRUE(window.mapAction()->isChecked());
    EXPECT_EQ(map.windowTitle(), "Map - poi.gpx");
    EXPECT_EQ(canvas().markers().size(), 3u);
    // Opening the map fits the view to the waypoints with a margin of kFitMargin; one less is
    // asked for to allow for rounding.
    for (const QString name : {"Abbey", "Bridge", "Castle"})
        EXPECT_TRUE(canvas().viewport().shows(marker(name)->point, MapCanvas::kFitMargin - 1)) << name.toStdString();
    EXPECT_EQ(marker("Abbey")->look, MarkerLook::Current);
    EXPECT_FALSE(map.tilesBox()->isChecked());
    EXPECT_EQ(map.tilesBox()->text(), "Show OpenStreetMap tiles (downloads map images from the internet)");

    // Zooming and panning by key takes the view away from the fitted one, so a restored view can
    // be told from a fresh fit.
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Plus);
    QTest::keyClick(&canvas(), Qt::Key_Right);
    // View and geometry are copied before the window closes, to be compared with those of the
    // second main window, which shares only the storage.
    const MapViewport view = canvas().viewport();
    const QRect place = map.geometry();
    map.close();
    EXPECT_FALSE(window.mapAction()->isChecked());

    // The next run's map opens where this one was, on the view it showed when nothing is open.
    MainWindow next(ui, storage);
    next.mapAction()->trigger();
    settle();
    EXPECT_EQ(next.mapWindow()->geometry(), place);
    EXPECT_EQ(next.mapWindow()->canvas()->viewport().zoom(), view.zoom());
    EXPECT_NEAR(next.mapWindow()->canvas()->viewport().centre().x, view.centre().x, 1e-6);
    EXPECT_NEAR(next.mapWindow()->canvas()->viewport().centre().y, view.centre().y, 1e-6);
}

// A click on a marker takes the road of a click in the tree: the editor's pending edits are
// committed first, then the waypoint is current in the tree and the editor.
TEST_F(MapWindowTest, AClickOnAMarkerMakesItCurrentAsTheTreeDoes)
{
    loadThree();
    openMap();
    // No Enter follows, so the text is still a pending edit of Abbey when the marker is clicked.
    // It has to reach store.at(1) and not the newly chosen Bridge.
    window.editor().box(8)->setText("Canterbury");
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, markerAt("Bridge").toPoint());
    settle();
    EXPECT_EQ(app.document.CurrentIndex, 2);
    EXPECT_EQ(currentNode(), "Bridge");
    EXPECT_EQ(box(3), "Bridge");
    EXPECT_EQ(app.store.at(1).City, "Canterbury");
    EXPECT_EQ(marker("Bridge")->look, MarkerLook::Current);
    EXPECT_EQ(marker("Abbey")->look, MarkerLook::Selected);

    // A refused entry in a box says so as the tree's click would, and the click goes on.
    window.editor().box(0)->setText("95");
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, markerAt("Castle").toPoint());
    settle();
    // 95 lies beyond the 90 degrees a latitude may have. The entry is refused with one message and
    // Bridge keeps its stored latitude, yet Castle still becomes current.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "Latitude out of range +/- 90.0}");
    EXPECT_EQ(currentNode(), "Castle");
    EXPECT_EQ(app.store.at(2).Latitude, "51.130000");
}

TEST_F(MapWindowTest, WithTheCoordinatesLockedADragPansAndChangesNothing)
{
    loadThree();
    MapWindow& map = openMap();
    // Kept from before the drag, since a pan shows in nothing but a moved centre.
    const WorldPoint centre = canvas().viewport().centre();
    drag(markerAt("Bridge"), markerAt("Bridge") + QPointF(80, -40));
    // A drag is not a click: although it starts on Bridge, Abbey stays current and its latitude
    // stays in the box.
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_EQ(app.store.at(2).Latitude, "51.130000");
    EXPECT_EQ(box(0), "51.280000");
    EXPECT_FALSE(app.document.Changed);
    EXPECT_NE(canvas().viewport().centre(), centre);
    EXPECT_TRUE(map.statusBar()->currentMessage().startsWith("The coordinates are locked")) << map.statusBar()->currentMessage().toStdString();
}

// With the lock open, a drop types the place into the boxes: validated, the document changed,
// and UNDO brings the old place back; a commit stores the new one.
TEST_F(MapWindowTest, WithTheLockOpenADropTypesThePlaceAndUndoTakesItBack)
{
    loadThree();
    openMap();
    unlockCoordinates();
    const QPointF from = markerAt("Bridge");
    const QPointF to = from + QPointF(-60, 45);
    // Worked out before the drag, from the drop point under the present view: pixel to world
    // point, then world point to latitude and longitude.
    const GeoPosition expected = unproject(canvas().viewport().toWorld(to));
    drag(from, to);
    EXPECT_EQ(currentNode(), "Bridge");
    EXPECT_EQ(box(0), formatCoordinate(expected.latitude, QLatin1Char('.')));
    EXPECT_EQ(box(1), formatCoordinate(expected.longitude, QLatin1Char('.')));
    EXPECT_TRUE(app.document.Changed);
    EXPECT_TRUE(window.editor().undoButton()->isEnabled());
    EXPECT_EQ(app.store.at(2).Latitude, "51.130000") << "not committed yet";
    EXPECT_NEAR((markerAt("Bridge") - to).manhattanLength(), 0, 1.5) << "the marker stands where it was dropped";

    // Undo asks for confirmation, so the answer has to be queued before the click.
    ui.answers.push_back(Answer::Yes);
    window.editor().undoButton()->click();
    settle();
    EXPECT_EQ(box(0), "51.130000");
    EXPECT_EQ(box(1), "1.310000");
    EXPECT_NEAR((markerAt("Bridge") - from).manhattanLength(), 0, 1.5);

    // The same drop again, this time committed by clicking another waypoint. The old pixel
    // positions still hold, because the undo put the marker back where it was.
    drag(from, to);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, markerAt("Abbey").toPoint());
    settle();
    EXPECT_EQ(app.store.at(2).Latitude, formatCoordinate(expected.latitude, QLatin1Char('.')));
}

TEST_F(MapWindowTest, EscDuringADragCancelsIt)
{
    loadThree();
    openMap();
    unlockCoordinates();
    // Esc arrives after the last move and before the release, so the release that follows must not
    // count as a drop. Abbey also stays current, whereas a completed drop would have made Castle
    // current.
    drag(markerAt("Castle"), markerAt("Castle") + QPointF(50, 50),
         [this] { QTest::keyClick(&canvas(), Qt::Key_Escape); });
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_EQ(app.store.at(3).Latitude, "51.210000");
    EXPECT_FALSE(app.document.Changed);
}

TEST_F(MapWindowTest, AReadOnlyDocumentIsLookedAtAndPickedNeverMoved)
{
    loadThree();
    app.document.ReadOnly = true;
    MapWindow& map = openMap();
    // The lock is opened so that the read-only state alone is what keeps the waypoint in place.
    unlockCoordinates();
    drag(markerAt("Castle"), markerAt("Castle") + QPointF(50, 50));
    EXPECT_EQ(app.store.at(3).Latitude, "51.210000");
    EXPECT_EQ(app.document.CurrentIndex, 1);
    EXPECT_FALSE(app.document.Changed);
    EXPECT_TRUE(map.statusBar()->currentMessage().startsWith("The file is read-only"));
    // The position is asked for again here, as the drag before it may have moved the view.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, markerAt("Castle").toPoint());
    EXPECT_EQ(currentNode(), "Castle");
}

// The map shows the store as it is after each command, and the current waypoint where the
// editor has it.
TEST_F(MapWindowTest, FollowsTheDocument)
{
    loadThree();
    openMap();
    // Sorted, so that the comparisons do not depend on the order in which the canvas keeps its
    // markers.
    const auto names = [this] {
        QStringList all;
        for (const MapMarker& m : canvas().markers())
            all << m.name;
        all.sort();
        return all;
    };

    // The command asks for a name, so the reply is queued before it is triggered.
    ui.inputs.push_back(QString("Dock"));
    window.action(Control::AddWaypoint)->trigger();
    settle();
    ASSERT_EQ(names(), QStringList({"Abbey", "Bridge", "Castle", "Dock"}));
    EXPECT_EQ(marker("Dock")->look, MarkerLook::Current);

    type(3, "Quay");
    EXPECT_EQ(names(), QStringList({"Abbey", "Bridge", "Castle", "Quay"}));

    unlockCoordinates();
    type(0, "51.3");
    type(1, "1.2");
    ASSERT_NE(marker("Quay"), nullptr);
    // Exact equality holds because "51.3" and "1.2" are read back as the same doubles as the
    // literals.
    EXPECT_EQ(marker("Quay")->point, project(GeoPosition{51.3, 1.2}));

    // Deleting asks first. The current waypoint, Quay, is the one that goes.
    ui.answers.push_back(Answer::Ok);
    window.action(Control::DeleteWaypoint)->trigger();
    settle();
    EXPECT_EQ(names(), QStringList({"Abbey", "Bridge", "Castle"}));

    // Child 1, counted from 0, is Bridge. Unticking it keeps its marker on the map and changes
    // only its look.
    window.tree().topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
    settle();
    ASSERT_NE(marker("Bridge"), nullptr);
    EXPECT_EQ(marker("Bridge")->look, MarkerLook::NotSelected);

    // Choosing a waypoint far away in the tree brings it into view.
    WaypointRecord far = app.store.at(1);
    far.Latitude = QStringLiteral("-33.900000");
    far.Longitude = QStringLiteral("151.200000");
    app.store.replaceAt(1, far);
    // Bridge is made current first, so that choosing Abbey below is a real change of the tree's
    // current item; QTreeWidget signals nothing when the item stays the same.
    NodeClicked(app, "Bridge");
    settle();
    ASSERT_FALSE(canvas().viewport().shows(marker("Abbey")->point));
    window.tree().setCurrentItem(window.tree().topLevelItem(0)->child(0));
    settle();
    EXPECT_TRUE(canvas().viewport().shows(marker("Abbey")->point, 20));

    ui.openAnswers.push_back(OpenDialogResult{kSample, false});
    window.action(Control::Merge)->trigger();
    settle();
    // The three waypoints already there and the five of the merged sample.
    EXPECT_EQ(canvas().markers().size(), 8u);
}

TEST_F(MapWindowTest, NoRequestUntilTheBoxIsTickedThenTilesUnderTheMarkersWithTheirNotice)
{
    test::TileServer server;
    // Takes the key out of the request path: "/9/257/170.png" loses its leading slash and its four
    // last characters, and "9/257/170" splits into zoom, x and y.
    server.body = [](const QByteArray& path) {
        const QList<QByteArray> parts = path.mid(1).chopped(4).split('/');
        return plainTile(TileKey{parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()}, false);
    };
    storage.write("Map", "TileUrl", server.urlTemplate());
    loadThree();
    MapWindow& map = openMap();
    // The condition never holds, so this waits out its whole time and gives an unwanted request
    // the chance to show itself.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(server.connections, 0);
    EXPECT_FALSE(canvas().attributionLabel()->isVisible());

    map.tilesBox()->click();
    EXPECT_EQ(storage.read("Map", "ShowTiles"), "true");
    EXPECT_TRUE(canvas().attributionLabel()->isVisible());
    EXPECT_TRUE(canvas().attributionLabel()->text().contains("OpenStreetMap contributors"));
    EXPECT_TRUE(canvas().rect().contains(canvas().attributionLabel()->geometry()));
    // Tiles arrive some time after the box is ticked, so the picture is checked repeatedly until
    // they cover it.
    ASSERT_TRUE(waitUntil([this] { return showsTiles(); }));
    EXPECT_GT(server.requests.size(), 0);

    // The server goes away: one line says why the tiles of the next view are missing.
    server.close();
    // Six steps carry the view past the tiles already fetched, so new ones have to be asked of the
    // closed server.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&canvas(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&map] { return map.tileProblemLine()->isVisible(); }));
    EXPECT_EQ(map.tileProblemLine()->text(), "Map tiles unavailable: Connection refused");

    map.tilesBox()->click();
    EXPECT_FALSE(canvas().attributionLabel()->isVisible());
    EXPECT_FALSE(map.tileProblemLine()->isVisible());
    EXPECT_EQ(storage.read("Map", "ShowTiles"), "false");
}

// The picture of the Map window in the documentation: a sample file over plain tiles from a
// folder made here.
TEST_F(MapWindowTest, SampleOverPlainTilesFromAFolder)
{
    QTemporaryDir tiles;
    // The placeholders are added after the URL has become text, so QUrl does not encode their
    // braces.
    storage.write("Map", "TileUrl", QUrl::fromLocalFile(tiles.path()).toString() + "/{z}/{x}/{y}.png");
    storage.write("Map", "TileAttribution", "Plain tiles drawn for this picture");
    window.openFile(kSample);
    settle();
    MapWindow& map = openMap();
    map.resize(780, 540);
    // The window system may apply a resize later. The tiles written below depend on the final size
    // of the canvas, so the test waits for it.
    ASSERT_TRUE(waitUntil([&map] { return map.size() == QSize(780, 540); }));
    settle();
    // Tiles exist at whole zooms only, so the view's area is scaled to the tile zoom. With a view
    // at 10.5 and tiles at 10 the factor is 2 to the power -0.5, about 0.71.
    const double scale = std::ldexp(1.0, canvas().tileZoom() - canvas().viewport().zoom());
    const QRectF area = canvas().viewport().worldArea();
    for (const PlacedTile& tile : tilesCovering(QRectF(area.topLeft() * scale, area.size() * scale), canvas().tileZoom())) {
        const QString file = QStringLiteral("%1/%2/%3.png").arg(tile.key.zoom).arg(tile.key.x).arg(tile.key.y);
        // Each tile needs its zoom and x folders first: for "10/514/341.png" that is "10/514".
        QDir(tiles.path()).mkpath(QFileInfo(file).path());
        test::writeFile(QDir(tiles.path()).filePath(file), plainTile(tile.key, true));
    }
    // Empty until the first signal comes, which keeps "nothing reported yet" apart from "no tile
    // is wanted any more".
    std::optional<QList<TileKey>> missing;
    // Connected before the box is ticked, so that the first list is not missed.
    QObject::connect(&canvas(), &MapCanvas::tilesWanted, [&missing](const QList<TileKey>& tiles) { missing = tiles; });
    map.tilesBox()->click();
    ASSERT_TRUE(waitUntil([&missing] { return missing && missing->isEmpty(); }));
    EXPECT_TRUE(showsTiles());
    EXPECT_FALSE(map.tileProblemLine()->isVisible());
    EXPECT_EQ(canvas().markers().size(), 5u);

    // A move without a button is a hover, which shows the position under the pointer.
    mouse(QEvent::MouseMove, QPointF(420, 300), Qt::NoButton);
    settle();
    EXPECT_TRUE(map.positionLabel()->text().startsWith("Latitude 51."));
    // The picture is saved only when this variable names a folder; an ordinary run leaves no file
    // behind.
    const QString pictureFolder = qEnvironmentVariable("WAYQUILL_SCREENSHOT_DIR");
    if (!pictureFolder.isEmpty())
        map.grab().save(QDir(pictureFolder).filePath(QStringLiteral("map.png")));
}

} // namespace
} // namespace wq
