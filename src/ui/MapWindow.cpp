/*
 * Joins the map canvas to the document, the editor's boxes and the tile loader. A change of the
 * document comes in through followDocument, waits in a timer and reaches the canvas in catchUp,
 * which compares a snapshot of the document with the one last drawn. Clicks and drops go the other
 * way, through NodeClicked and the editor's coordinate rules, so no waypoint is written here.
 * Tiles travel from the canvas's list of wanted ones through the loader and back to the canvas. A
 * hidden window follows nothing; showEvent makes up for what was missed, and hideEvent writes the
 * place and the view.
 */
#include "ui/MapWindow.h"

#include "app/TreeSelection.h"
#include "app/WindowPlacement.h"
#include "context/AppContext.h"
#include "editor/FieldRules.h"
#include "map/MapMarkers.h"
#include "map/MapTexts.h"
#include "map/MarkerMove.h"
#include "map/TileDiskCache.h"
#include "map/TileLoader.h"
#include "ui/EditorBinding.h"
#include "ui/EditorFrame.h"
#include "ui/MapCanvas.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace wq {

namespace {

constexpr QSize kFirstSize{900, 650};
constexpr int kMessageMilliseconds = 8000;
// The window's place and view are written this long after they last changed.
constexpr int kRememberAfterMilliseconds = 1000;

} // namespace

// The canvas, the bars and both timers must exist before connectControls runs, since it connects
// them without testing for null. buildBar and buildStatusBar therefore set their member pointers
// while the layout is being filled.
MapWindow::MapWindow(AppContext& app, EditorFrame& editor, SettingsStorage& storage, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), editor_(editor), storage_(storage), settings_(loadMapSettings(storage))
{
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(mapWindowTitle(app_.document));
    if (parent)
        setWindowIcon(parent->windowIcon());

    tileProblem_ = new QLabel(this);
    tileProblem_->setObjectName(QStringLiteral("lblTileProblem"));
    tileProblem_->setContentsMargins(8, 0, 8, 4);
    tileProblem_->setStyleSheet(QStringLiteral("QLabel { color: #a01010; }"));
    tileProblem_->hide();
    canvas_ = new MapCanvas(this);
    canvas_->setAttribution(settings_.attribution, settings_.attributionLink);
    // The stored view lasts only until the first catchUp that finds waypoints, because that one
    // shows all the markers. In a document without waypoints it stays.
    canvas_->setViewport(MapViewport(QSizeF(canvas_->size()), settings_.centre ? project(*settings_.centre) : WorldPoint{},
                                     settings_.zoom));
    canvas_->setMoveRefusal([this] { return moveRefusal(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBar());
    layout->addWidget(tileProblem_);
    layout->addWidget(canvas_, 1);
    layout->addWidget(buildStatusBar());

    // An interval of zero fires once the pending events are handled. Starting a running timer
    // restarts it, so ten calls of followDocument in a row lead to one catchUp.
    catchUpTimer_ = new QTimer(this);
    catchUpTimer_->setSingleShot(true);
    catchUpTimer_->setInterval(0);
    connect(catchUpTimer_, &QTimer::timeout, this, &MapWindow::catchUp);
    // Each further move, resize or change of view starts the second anew, so dragging the window
    // writes the settings once, after it has come to rest.
    rememberTimer_ = new QTimer(this);
    rememberTimer_->setSingleShot(true);
    rememberTimer_->setInterval(kRememberAfterMilliseconds);
    connect(rememberTimer_, &QTimer::timeout, this, &MapWindow::rememberPlace);
    connectControls();
    resize(kFirstSize);
}

// The tiles box with the Clear tile cache button.
QWidget* MapWindow::buildBar()
{
    auto* bar = new QWidget(this);
    barLayout_ = new QGridLayout(bar);
    barLayout_->setContentsMargins(8, 4, 8, 4);
    tilesBox_ = new QCheckBox(QStringLiteral("Show OpenStreetMap tiles (downloads map images from the internet)"), bar);
    tilesBox_->setObjectName(QStringLiteral("chkShowTiles"));
    tilesBox_->setChecked(settings_.showTiles);
    clearCache_ = new QPushButton(QStringLiteral("Clear tile cache"), bar);
    clearCache_->setObjectName(QStringLiteral("btnClearTileCache"));
    clearCache_->setToolTip(tileCacheFolder());
    barLayout_->addWidget(tilesBox_, 0, 0);
    barLayout_->setColumnStretch(1, 1);
    // barInOneRow_ is still empty here, so this call does place the button; until then it is in no
    // layout cell.
    arrangeBar(true);
    // As narrow as the button under the check box; the window decides where the button goes.
    const QMargins margins = barLayout_->contentsMargins();
    bar->setMinimumWidth(std::max(tilesBox_->sizeHint().width(), clearCache_->sizeHint().width()) + margins.left()
                         + margins.right());
    return bar;
}

// Messages on the left, the mouse's position on the right.
QStatusBar* MapWindow::buildStatusBar()
{
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    position_ = new QLabel(statusBar_);
    position_->setContentsMargins(0, 0, 6, 0);
    // Room for the longest position, so that the status line does not shift as the mouse moves.
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(
                                   pointerText(GeoPosition{-85.051129, -179.999999}, app_.decimalSymbol))
                               + 6);
    statusBar_->addPermanentWidget(position_);
    return statusBar_;
}

void MapWindow::connectControls()
{
    connect(canvas_, &MapCanvas::markerClicked, this, &MapWindow::pick);
    connect(canvas_, &MapCanvas::markerDropped, this, &MapWindow::drop);
    connect(canvas_, &MapCanvas::moveRefused, this,
            [this](const QString& reason) { statusBar_->showMessage(reason, kMessageMilliseconds); });
    connect(canvas_, &MapCanvas::pointerMoved, this, &MapWindow::showPointer);
    connect(canvas_, &MapCanvas::pointerLeft, position_, &QLabel::clear);
    // Changes of the view while the window is hidden start no timer.
    connect(canvas_, &MapCanvas::viewChanged, this, [this] {
        if (isVisible())
            rememberTimer_->start();
    });
    connect(canvas_, &MapCanvas::tilesWanted, this, &MapWindow::fetchTiles);
    // A name or place confirmed in its box may change the store without touching the status line.
    for (const int box : {Box::Latitude, Box::Longitude, Box::Name})
        connect(editor_.box(box), &QLineEdit::editingFinished, this, &MapWindow::followDocument);
    // Connected after buildBar has ticked the box from the settings, so that restoring the tick
    // neither stores it again nor shows tiles early.
    connect(tilesBox_, &QCheckBox::toggled, this, &MapWindow::setTilesShown);
    connect(clearCache_, &QPushButton::clicked, this, &MapWindow::clearTileCache);
}

MapWindow::~MapWindow() = default;

// Nothing is noted while the window is hidden: showEvent starts the same timer, and the comparison
// in catchUp then finds whatever changed meanwhile.
void MapWindow::followDocument()
{
    if (isVisible())
        catchUpTimer_->start();
}

// Whatever is to make the map redraw must be part of this snapshot, as catchUp looks at nothing
// else. The current waypoint's name and place are taken by value beside the store's revision, so a
// change in them counts even if the revision stays the same.
MapWindow::DocumentLook MapWindow::lookOfDocument() const
{
    const WaypointRecord& current = app_.CurrentWaypoint;
    return DocumentLook{app_.store.revision(), app_.document.CurrentIndex, current.Name, current.Latitude,
                        current.Longitude, app_.document.FileName, app_.document.Loaded, app_.decimalSymbol,
                        app_.settings.MetricMode};
}

void MapWindow::catchUp()
{
    // The window may have been hidden between the start of the timer and its end.
    if (!isVisible())
        return;
    const DocumentLook look = lookOfDocument();
    // An empty shown_ equals no snapshot, so the first pass always goes on.
    if (shown_ == look)
        return;
    // Another file's waypoints are shown whole, as are the first ones to come; the same ones saved
    // under another name stay as they are shown.
    const bool otherDocument = !shown_ || shown_->loaded != look.loaded || canvas_->markers().empty()
                               || (shown_->fileName != look.fileName && shown_->storeRevision != look.storeRevision);
    // A new place alone does not count as another current waypoint. A marker just dragged or
    // retyped is redrawn, but the view does not pan after it.
    const bool otherCurrent = !shown_ || shown_->currentIndex != look.currentIndex || shown_->currentName != look.currentName;
    // The test for an empty canvas above has to come before this line, which replaces the markers.
    // The view is chosen afterwards, because showAllMarkers and bringIntoView need the new ones.
    canvas_->setMarkers(markersOf(app_));
    canvas_->setMetric(look.metric);
    canvas_->setDecimalSymbol(look.decimalSymbol);
    // The current marker is looked for only at the end of the drawing order. If the last one has
    // another look, the current waypoint has no marker to pan to and the view stays.
    const std::vector<MapMarker>& markers = canvas_->markers();
    if (otherDocument)
        canvas_->showAllMarkers();
    else if (otherCurrent && !markers.empty() && markers.back().look == MarkerLook::Current)
        canvas_->bringIntoView(markers.back().point);
    setWindowTitle(mapWindowTitle(app_.document));
    shown_ = look;
}

void MapWindow::pick(const QString& name)
{
    if (app_.document.Busy) {
        app_.ui.beep();
        return;
    }
    NodeClicked(app_, name);
}

// The refusal is asked for again because the document may have changed during the drag. Then the
// dragged waypoint is made the current one, since the coordinates are typed into the boxes of
// whichever waypoint is current; typing first would move the wrong one.
void MapWindow::drop(const QString& name, GeoPosition position)
{
    if (const std::optional<QString> refusal = moveRefusal()) {
        statusBar_->showMessage(*refusal, kMessageMilliseconds);
        return;
    }
    if (WaypointStore::keyOf(name) != WaypointStore::keyOf(app_.CurrentWaypoint.Name)) {
        NodeClicked(app_, name);
        // What the pick asked may have left the editor elsewhere.
        if (WaypointStore::keyOf(name) != WaypointStore::keyOf(app_.CurrentWaypoint.Name))
            return;
    }
    if (EditorBinding* rules = editor_.rules())
        rules->rules().typeCoordinates(position.latitude, position.longitude);
}

std::optional<QString> MapWindow::moveRefusal() const
{
    const bool typable = editor_.isEnabled() && !editor_.box(Box::Latitude)->isReadOnly();
    return markerMoveRefusal(app_.document, typable);
}

// Deleting the loader also ends its connections, so no late tile or failure arrives after the box
// is unticked. The next list of wanted tiles creates a new loader. In a hidden window the tick is
// only stored, and showEvent reads it from the box.
void MapWindow::setTilesShown(bool shown)
{
    storeShowTiles(storage_, shown);
    if (!shown) {
        delete loader_;
        loader_ = nullptr;
        tileProblem_->hide();
    }
    canvas_->setTilesShown(shown && isVisible());
}

// The loader starts with the first tile wanted: before that, nothing goes out.
void MapWindow::fetchTiles(const QList<TileKey>& tiles)
{
    if (!loader_) {
        // The megabytes are widened before they are multiplied: 2048 of them make 2147483648
        // bytes, one more than a 32-bit int can hold.
        loader_ = new TileLoader(TileSource(settings_.tileUrl), tileCacheFolder(),
                                 qint64(settings_.cacheMegabytes) * 1024 * 1024, this);
        connect(loader_, &TileLoader::tileLoaded, this, &MapWindow::showTile);
        connect(loader_, &TileLoader::tileFailed, this,
                [this](const TileKey&, const QString& reason) { showTileProblem(reason); });
        connect(loader_, &TileLoader::sourceRecovered, tileProblem_, &QLabel::hide);
    }
    loader_->want(tiles);
}

// The data is decoded here, so an answer that is not an image shows up as a problem line and puts
// no tile on the canvas.
void MapWindow::showTile(const TileKey& key, const QByteArray& data)
{
    QPixmap tile;
    if (tile.loadFromData(data))
        canvas_->addTile(key, tile);
    else
        showTileProblem(QStringLiteral("the tile source sent something that is no picture"));
}

void MapWindow::showTileProblem(const QString& reason)
{
    tileProblem_->setText(tileProblemText(reason));
    tileProblem_->show();
}

void MapWindow::clearTileCache()
{
    // With the tiles never shown there is no loader, and the folder is cleared directly. The wq::
    // is needed because this method hides the free function of the same name.
    const qint64 bytes = loader_ ? loader_->clearCache() : wq::clearTileCache(tileCacheFolder());
    canvas_->forgetTiles();
    statusBar_->showMessage(tileCacheClearedText(bytes, app_.decimalSymbol), kMessageMilliseconds);
}

void MapWindow::showPointer(GeoPosition position)
{
    position_->setText(pointerText(position, app_.decimalSymbol));
}

// The window is placed on its first showing only; later it comes back where it was. The placing
// stands before the tiles, so that they are asked for at the final size.
void MapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!placedWithFrame_)
        placeOnScreen();
    canvas_->setTilesShown(tilesBox_->isChecked());
    // The keys of the map work at once.
    canvas_->setFocus(Qt::OtherFocusReason);
    catchUpTimer_->start();
    emit shownChanged(true);
}

void MapWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    canvas_->setTilesShown(false);
    if (loader_)
        loader_->want({});
    // A write still waiting is done at once instead, as the timer is not started again while the
    // window is hidden.
    rememberTimer_->stop();
    rememberPlace();
    emit shownChanged(false);
}

void MapWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Placed before the window manager told the frame it draws: placed again, once, so that the
    // title bar stays on the screen.
    if (placedWithFrame_ && placedWithFrame_->isNull() && !frameMarginsOf(*this).isNull()
        && windowState() == Qt::WindowNoState)
        placeOnScreen();
    if (isVisible())
        rememberTimer_->start();
}

void MapWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = barLayout_->contentsMargins();
    // Say the hints are 400 and 120 wide and the spacing is 6: with margins of 8 on either side,
    // one row needs 400 + 6 + 120 + 16 = 542 pixels, and at 541 the button goes below.
    arrangeBar(width() >= tilesBox_->sizeHint().width() + barLayout_->horizontalSpacing()
                             + clearCache_->sizeHint().width() + margins.left() + margins.right());
    if (isVisible())
        rememberTimer_->start();
}

// The button beside the check box, or under it where the window is too narrow for both, as on a
// small screen at a large scale.
void MapWindow::arrangeBar(bool oneRow)
{
    // The exchange stores the new arrangement and returns the old one, so the layout is touched
    // only when the arrangement changes and not on every resize.
    if (std::exchange(barInOneRow_, oneRow) == oneRow)
        return;
    barLayout_->removeWidget(clearCache_);
    if (oneRow)
        barLayout_->addWidget(clearCache_, 0, 2);
    else
        barLayout_->addWidget(clearCache_, 1, 0, Qt::AlignLeft);
}

void MapWindow::placeOnScreen()
{
    const std::optional<WindowPlacement> last = loadWindowPlacement(storage_, kMapSection);
    // The screen holding the middle of the last place comes first, then the parent's, then the
    // primary one. A monitor unplugged since then thus does not leave the window out of sight.
    QScreen* screen = last ? QGuiApplication::screenAt(last->geometry.center()) : nullptr;
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMarginsOf(*this);
    // Set before the window is moved: the moveEvent this causes would otherwise still find the
    // empty frame and place the window again from within. Without a screen it stays unset, and the
    // next showing tries again.
    placedWithFrame_ = frame;
    const QRect inside = last ? clampedGeometry(last->geometry, frame, available) : fittedGeometry(kFirstSize, frame, available);
    // Placed by its frame, so that the title bar is on the screen also while the frame is unknown.
    resize(inside.size());
    // move takes the corner of the frame, while inside is the area within it. With a frame of 8 at
    // the left and 31 at the top, an inside at (100, 130) means a move to (92, 99).
    move(inside.topLeft() - QPoint(frame.left(), frame.top()));
    // Maximised last, so that the size and place set above are those the window returns to.
    if (last && last->maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Before the first placing there is only the provisional size, which must not overwrite the stored
// one. For a maximised window normalGeometry gives the place it would return to, and the maximised
// state is stored beside it.
void MapWindow::rememberPlace()
{
    if (!placedWithFrame_)
        return;
    const WindowPlacement placement{normalGeometry(), bool(windowState() & Qt::WindowMaximized), std::nullopt};
    storeWindowPlacement(storage_, placement, kMapSection);
    storeMapView(storage_, unproject(canvas_->viewport().centre()), canvas_->viewport().zoom());
}

} // namespace wq
