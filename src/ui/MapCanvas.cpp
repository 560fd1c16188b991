/*
 * Draws a map of markers that can be panned and zoomed, and turns mouse and key input into view
 * changes or signals about markers. Whatever changes view_ must end in viewMoved, which rebuilds
 * the marker index used for drawing and hit tests, asks for missing tiles and tells the listeners.
 * Tiles are not fetched here: tilesWanted names the missing ones and addTile takes them in. The
 * mouse handlers share one gesture state, running from press through pan or marker drag to
 * release. A dropped marker is only reported; new positions come in through setMarkers.
 */
#include "ui/MapCanvas.h"

#include "map/Graticule.h"
#include "map/LabelPlacement.h"
#include "map/MarkerMove.h"
#include "map/ScaleBar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace wq {

namespace {

// Decoded tiles kept in memory: a view on a large screen of twice the pixels needs about 80.
constexpr int kTilesInMemory = 192;
// How far beyond the view a marker still reaches into it.
constexpr double kMarkerReach = 10;
// How close to the edge a marker may come before choosing it in the tree pans the map.
constexpr double kInViewMargin = 20;
constexpr double kLeastGraticuleGap = 90;
constexpr double kLongestScaleBar = 120;
// Between a marker's centre and its name.
constexpr double kLabelGap = 10;
// Qt reports wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence 120.
constexpr int kWheelStep = 120;

const QColor kOutsideWorld(0xd4, 0xd6, 0xd9);
const QColor kWorld(0xf4, 0xf2, 0xeb);
const QColor kGraticuleLine(0xd2, 0xcd, 0xbf);
const QColor kGraticuleText(0x86, 0x82, 0x76);
const QColor kLabelText(0x20, 0x20, 0x20);

// The diameter is in device-independent pixels; markerImage adds a pixel on each side for the
// outline.
struct MarkerStyle {
    double diameter;
    QColor fill;
    QColor outline;
};

MarkerStyle styleOf(MarkerLook look)
{
    switch (look) {
    case MarkerLook::NotSelected: return {9, QColor(0x9a, 0x9a, 0x9a), QColor(0x60, 0x60, 0x60)};
    case MarkerLook::Selected: return {11, QColor(0x1f, 0x5f, 0xc8), QColor(0x0c, 0x2a, 0x60)};
    case MarkerLook::Current: return {17, QColor(0xe8, 0x25, 0x25), QColor(0x5a, 0x00, 0x00)};
    }
    return {11, Qt::blue, Qt::black};
}

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent), tiles_(kTilesInMemory)
{
    setObjectName(QStringLiteral("MapCanvas"));
    // Without tracking, moves arrive only while a button is down, and the hover cursor and
    // pointerMoved would stop working.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 160);
    attribution_ = new QLabel(this);
    attribution_->setObjectName(QStringLiteral("MapAttribution"));
    attribution_->setOpenExternalLinks(true);
    attribution_->setTextFormat(Qt::RichText);
    attribution_->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 255, 255, 210); color: #333;"
                                               " padding: 1px 5px; }"));
    attribution_->hide();
}

void MapCanvas::setMarkers(std::vector<MapMarker> markers)
{
    // The document changed under the mouse: what was pressed may be gone.
    if (gesture_ == Gesture::Pressed || gesture_ == Gesture::MovingMarker)
        gesture_ = Gesture::Cancelled;
    markers_ = std::move(markers);
    rebuildIndex();
    update();
}

void MapCanvas::setViewport(const MapViewport& view)
{
    // Only the centre and the zoom are taken over; the size is always the canvas's own.
    view_ = MapViewport(QSizeF(size()), view.centre(), view.zoom());
    viewMoved();
}

void MapCanvas::showAllMarkers()
{
    std::vector<WorldPoint> points;
    points.reserve(markers_.size());
    for (const MapMarker& marker : markers_)
        points.push_back(marker.point);
    if (const std::optional<WorldBounds> bounds = boundsOf(points)) {
        view_.fit(*bounds, kFitMargin, kFitZoom);
        viewMoved();
    }
}

void MapCanvas::bringIntoView(WorldPoint point)
{
    // A marker already well inside the view leaves the map still, so that stepping through the
    // tree does not make it jump each time.
    if (view_.shows(point, kInViewMargin))
        return;
    view_.centreOn(point);
    viewMoved();
}

void MapCanvas::setMetric(bool metric)
{
    // exchange stores the new value and returns the old one, so a repaint is asked for only on a
    // real change.
    if (std::exchange(metric_, metric) != metric)
        update();
}

void MapCanvas::setDecimalSymbol(QChar decimalSymbol)
{
    if (std::exchange(decimalSymbol_, decimalSymbol) != decimalSymbol)
        update();
}

void MapCanvas::setTilesShown(bool shown)
{
    tilesShown_ = shown;
    attribution_->setVisible(shown);
    placeAttribution();
    // Forgetting the last request lets the same list go out again; otherwise requestMissingTiles
    // would take it as already asked for.
    lastWanted_.clear();
    requestMissingTiles();
    update();
}

void MapCanvas::setAttribution(const QString& text, const QString& link)
{
    // The label shows rich text, so both parts are escaped to keep characters such as & and < as
    // they are. The two-argument arg fills both places at once, so a %2 inside the link is left
    // alone.
    attribution_->setText(link.isEmpty() ? text.toHtmlEscaped()
                                         : QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), text.toHtmlEscaped()));
    attribution_->setToolTip(link);
    placeAttribution();
}

void MapCanvas::addTile(const TileKey& key, const QPixmap& tile)
{
    // tiles_ owns the copy and may drop older tiles to make room. QPixmap shares its data, so
    // copying it is cheap.
    tiles_.insert(key, new QPixmap(tile));
    requestMissingTiles();
    update();
}

void MapCanvas::forgetTiles()
{
    tiles_.clear();
    lastWanted_.clear();
    requestMissingTiles();
    update();
}

int MapCanvas::tileZoom() const
{
    // On a dense screen, tiles of a finer level are used so that they stay sharp. A pixel ratio of
    // 1.25 gives log2 0.32, rounded to 0 levels; 1.5 gives 0.58, rounded to 1; 2 gives 1. The
    // clamp can take the extra level away again at the deepest zoom.
    const int finer = std::max(0, int(std::lround(std::log2(std::max(1.0, devicePixelRatioF())))));
    return clampZoom(view_.zoom() + finer);
}

void MapCanvas::viewMoved()
{
    rebuildIndex();
    requestMissingTiles();
    update();
    emit viewChanged();
}

void MapCanvas::rebuildIndex()
{
    // The index holds view positions, so it is out of date as soon as either the markers or the
    // view change.
    index_ = MarkerIndex(markers_, view_, kMarkerReach);
}

QList<std::pair<TileKey, QRectF>> MapCanvas::visibleTiles() const
{
    const int zoom = tileZoom();
    // Tile pixels per view pixel. With the view at zoom 10 and tiles of zoom 11 the scale is 2:
    // the visible area is doubled to find its tiles, and each tile is then drawn at half of
    // kTileSize.
    const double scale = std::ldexp(1.0, zoom - view_.zoom());
    const QRectF area = view_.worldArea();
    const QRectF scaled(area.topLeft() * scale, area.size() * scale);
    QList<std::pair<TileKey, QRectF>> tiles;
    for (const PlacedTile& tile : tilesCovering(scaled, zoom)) {
        // Whole pixels, so that neighbouring tiles meet without a seam.
        const QPointF topLeft = (tile.topLeft - scaled.topLeft()) / scale;
        const QPointF bottomRight = topLeft + QPointF(kTileSize, kTileSize) / scale;
        // Both corners are rounded, not one corner and the size: a tile's right edge then rounds
        // to the same pixel as its neighbour's left edge, though widths may differ by a pixel.
        tiles.append({tile.key, QRectF(QPointF(std::round(topLeft.x()), std::round(topLeft.y())),
                                       QPointF(std::round(bottomRight.x()), std::round(bottomRight.y())))});
    }
    return tiles;
}

void MapCanvas::requestMissingTiles()
{
    if (!tilesShown_)
        return;
    QList<TileKey> missing;
    for (const auto& [key, rect] : visibleTiles()) {
        // Where the world repeats sideways at low zoom, one tile can be in view several times; it
        // is asked for once.
        if (!tiles_.contains(key) && !missing.contains(key))
            missing.append(key);
    }
    // Small pans often leave the list as it was, and then no signal is sent. A list that has
    // become empty does differ from the last one and is sent, which tells the listener that
    // nothing more is needed.
    if (missing == lastWanted_)
        return;
    // Stored before the signal, so that a listener answering at once through addTile is compared
    // with the present list.
    lastWanted_ = missing;
    emit tilesWanted(missing);
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painted from back to front. The graticule lies under the tiles, so it shows where no tile
    // covers it.
    drawWorld(painter);
    drawGraticule(painter);
    if (tilesShown_)
        drawTiles(painter);
    drawMarkers(painter);
    drawScaleBar(painter);
    ++paintCount_;
}

void MapCanvas::drawWorld(QPainter& painter) const
{
    painter.fillRect(rect(), kOutsideWorld);
    const QRectF area = view_.worldArea();
    // The world repeats sideways but ends at top and bottom, so its ground spans the full width
    // and is limited in height only. Its upper edge lies at -area.top() in the view.
    painter.fillRect(QRectF(0, -area.top(), width(), view_.worldPixels()).intersected(QRectF(rect())), kWorld);
}

void MapCanvas::drawGraticule(QPainter& painter) const
{
    const double side = view_.worldPixels();
    const QRectF area = view_.worldArea();
    // side / 360 is the number of pixels per degree of longitude.
    const double step = graticuleStep(side / 360, kLeastGraticuleGap);
    painter.setPen(QPen(kGraticuleLine, 0));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    painter.setFont(small);
    const int ascent = QFontMetrics(small).ascent();

    // West to east, in degrees that keep counting past the 180th meridian.
    const double west = area.left() / side * 360 - 180;
    const double east = area.right() / side * 360 - 180;
    // Counts whole steps rather than adding degrees, so rounding errors do not build up. With a
    // step of 10 and a view from 172 to 193, it runs from 18 to 19 and draws 180 and 190; the
    // remainder below labels the latter as -170.
    for (double line = std::ceil(west / step); line * step <= east; ++line) {
        const double longitude = line * step;
        // The half pixel puts the thin line in the middle of a pixel column instead of on the
        // border between two.
        const double x = std::round((longitude + 180) / 360 * side - area.left()) + 0.5;
        painter.setPen(QPen(kGraticuleLine, 0));
        painter.drawLine(QPointF(x, std::max(0.0, -area.top())), QPointF(x, std::min(double(height()), side - area.top())));
        const double shown = std::remainder(longitude, 360.0);
        painter.setPen(kGraticuleText);
        painter.drawText(QPointF(x + 3, ascent + 2), graticuleLabel(shown, step, false, decimalSymbol_));
    }
    // The view may reach beyond the world's top or bottom, so the edges are held to 0 and 1 before
    // they are turned into latitudes.
    const double north = unproject(WorldPoint{0, std::max(0.0, area.top() / side)}).latitude;
    const double south = unproject(WorldPoint{0, std::min(1.0, area.bottom() / side)}).latitude;
    for (double line = std::ceil(south / step); line * step <= north; ++line) {
        const double latitude = line * step;
        // Latitude is not proportional to height on this map, so each line is projected on its
        // own.
        const double y = std::round(project(GeoPosition{latitude, 0}).y * side - area.top()) + 0.5;
        painter.setPen(QPen(kGraticuleLine, 0));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        painter.setPen(kGraticuleText);
        painter.drawText(QPointF(4, y - 3), graticuleLabel(latitude, step, true, decimalSymbol_));
    }
}

void MapCanvas::drawTiles(QPainter& painter) const
{
    // Tiles are often scaled, on dense screens or when a coarser one stands in, and would look
    // jagged without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [key, target] : visibleTiles()) {
        if (const QPixmap* tile = tiles_.object(key))
            painter.drawPixmap(target, *tile, QRectF(tile->rect()));
        else
            drawFromCoarserTile(painter, key, target);
    }
}

// While a tile is on its way, the part of a coarser one in memory stands in for it.
bool MapCanvas::drawFromCoarserTile(QPainter& painter, const TileKey& key, const QRectF& target) const
{
    // Each level up halves the tile's numbers, and the bits shifted out say which part of the
    // coarser tile is meant. For x 13, y 6 and two levels up, that is tile 3, 1, and its part in
    // column 1, row 2 of a 4 by 4 grid. If none of the levels tried is in memory, nothing is drawn
    // and the ground stays visible.
    constexpr int kLevelsUp = 4;
    for (int up = 1; up <= kLevelsUp && key.zoom - up >= kMinZoom; ++up) {
        const QPixmap* coarser = tiles_.object(TileKey{key.zoom - up, key.x >> up, key.y >> up});
        if (!coarser)
            continue;
        const double part = double(coarser->width()) / (1 << up);
        const int mask = (1 << up) - 1;
        painter.drawPixmap(target, *coarser, QRectF((key.x & mask) * part, (key.y & mask) * part, part, part));
        return true;
    }
    return false;
}

const QPixmap& MapCanvas::markerImage(MarkerLook look) const
{
    const qreal ratio = devicePixelRatioF();
    // The images are drawn once per pixel ratio and all made anew when it changes, as when the
    // window moves to another screen. A current marker is 19 units wide, so at ratio 2 its image
    // has 38 pixels a side.
    if (ratio != markerImageRatio_) {
        for (const MarkerLook each : {MarkerLook::NotSelected, MarkerLook::Selected, MarkerLook::Current}) {
            const MarkerStyle style = styleOf(each);
            const int side = int(std::ceil(style.diameter + 2));
            QPixmap image(QSize(side, side) * ratio);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF disc(1, 1, style.diameter, style.diameter);
            painter.setPen(QPen(style.outline, 1.2));
            painter.setBrush(style.fill);
            painter.drawEllipse(disc);
            painter.setPen(QPen(Qt::white, 1.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(disc.adjusted(1.6, 1.6, -1.6, -1.6));
            markerImages_[size_t(each)] = image;
        }
        markerImageRatio_ = ratio;
    }
    return markerImages_[size_t(look)];
}

void MapCanvas::drawMarkers(QPainter& painter) const
{
    const bool moving = gesture_ == Gesture::MovingMarker && pressedMarker_;
    // With too many markers in view, only the names of the current and the dragged one are drawn.
    const bool labelled = index_.drawn().size() <= size_t(kMostLabels);
    const auto draw = [&](int marker, QPointF at) {
        const QPixmap& image = markerImage(markers_[size_t(marker)].look);
        const QSizeF half = image.deviceIndependentSize() / 2;
        painter.drawPixmap(at - QPointF(half.width(), half.height()), image);
    };
    std::vector<MarkerIndex::Placed> current;
    for (const MarkerIndex::Placed& placed : index_.drawn()) {
        // Skips every repeated copy of the dragged marker; it is drawn once, at the pointer,
        // further down.
        if (moving && placed.marker == *pressedMarker_)
            continue;
        if (markers_[size_t(placed.marker)].look == MarkerLook::Current)
            current.push_back(placed);
        else
            draw(placed.marker, placed.at);
    }
    // The names of the current and the dragged marker always show; the others where they
    // overlap no name placed before them, on the marker's right or else on its left.
    std::vector<Label> labels;
    if (moving)
        labels.push_back(Label{draggedMarkerAt(), markers_[size_t(*pressedMarker_)].name, true});
    for (const MarkerIndex::Placed& placed : current)
        labels.push_back(Label{placed.at, markers_[size_t(placed.marker)].name, true});
    // The labels before this index are drawn whether or not a free place was found. They also come
    // first in the list, so the other names give way to them.
    const std::size_t alwaysShown = labels.size();
    if (labelled) {
        for (const MarkerIndex::Placed& placed : index_.drawn()) {
            if (markers_[size_t(placed.marker)].look != MarkerLook::Current)
                labels.push_back(Label{placed.at, markers_[size_t(placed.marker)].name, false});
        }
    }
    std::vector<std::vector<QRectF>> places;
    places.reserve(labels.size());
    for (const Label& label : labels)
        places.push_back(labelPlaces(label));
    const std::vector<std::optional<std::size_t>> chosen = placeLabels(places);
    for (std::size_t i = alwaysShown; i < labels.size(); ++i) {
        if (chosen[i])
            drawLabel(painter, labels[i], places[i][*chosen[i]]);
    }
    for (const MarkerIndex::Placed& placed : current)
        draw(placed.marker, placed.at);
    if (moving)
        draw(*pressedMarker_, draggedMarkerAt());
    // Runs backwards so that the dragged marker's name, first in the list, ends up on top. The
    // test before the decrement stops the unsigned index at 0. A name without a free place goes on
    // the right, which is place 0.
    for (std::size_t i = alwaysShown; i-- > 0;)
        drawLabel(painter, labels[i], places[i][chosen[i].value_or(0)]);
}

QFont MapCanvas::labelFont(bool bold) const
{
    QFont labelFont = font();
    labelFont.setBold(bold);
    return labelFont;
}

// Where a name may be drawn, with its halo: on the right of its marker, or else on its left.
std::vector<QRectF> MapCanvas::labelPlaces(const Label& label) const
{
    // The first place must be the right-hand one, as drawMarkers falls back on it. The size
    // includes one pixel of halo all round. With an ascent of 12 the top is 8 above the marker's
    // centre and the baseline 5 below it, so the name looks centred on the marker.
    const QFontMetricsF metrics(labelFont(label.bold));
    const QSizeF size(metrics.horizontalAdvance(label.name) + 2, metrics.height() + 2);
    const double top = label.at.y() - metrics.ascent() / 2 - 2;
    return {QRectF(QPointF(label.at.x() + kLabelGap - 1, top), size),
            QRectF(QPointF(label.at.x() - kLabelGap + 1 - size.width(), top), size)};
}

void MapCanvas::drawLabel(QPainter& painter, const Label& label, const QRectF& place) const
{
    const QFont font = labelFont(label.bold);
    painter.setFont(font);
    const QPointF start = place.topLeft() + QPointF(1, 1 + QFontMetricsF(font).ascent());
    // A light halo keeps the name readable over tiles and lines.
    painter.setPen(QColor(255, 255, 255, 220));
    // The name is drawn four times in the light colour, shifted one pixel each way, and then once
    // in the dark colour on top.
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(start + offset, label.name);
    painter.setPen(kLabelText);
    painter.drawText(start, label.name);
}

void MapCanvas::drawScaleBar(QPainter& painter) const
{
    // Metres per pixel vary with latitude, so the bar holds for the middle of the view.
    const double latitude = unproject(view_.centre()).latitude;
    const ScaleBar bar = scaleBar(metresPerPixel(latitude, view_.zoom()), metric_, kLongestScaleBar);
    if (bar.pixels <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(font());
    const QPointF left(12, height() - 12);
    // The panel is as wide as the longer of bar and label, with 6 pixels to spare on each side.
    const QRectF panel(left.x() - 6, left.y() - metrics.height() - 8, std::max(bar.pixels, double(metrics.horizontalAdvance(bar.label))) + 12,
                       metrics.height() + 14);
    painter.fillRect(panel, QColor(255, 255, 255, 200));
    painter.setPen(QPen(kLabelText, 2));
    painter.drawLine(left, left + QPointF(bar.pixels, 0));
    painter.drawLine(left, left - QPointF(0, 5));
    painter.drawLine(left + QPointF(bar.pixels, 0), left + QPointF(bar.pixels, -5));
    painter.setFont(font());
    painter.drawText(left + QPointF(0, -8), bar.label);
}

void MapCanvas::placeAttribution()
{
    // The label must take its new size first, since the corner position is worked out from it.
    attribution_->adjustSize();
    attribution_->move(width() - attribution_->width(), height() - attribution_->height());
    attribution_->raise();
}

QPointF MapCanvas::draggedMarkerAt() const
{
    // The offset runs from the pointer to the marker's centre, so a marker grabbed off centre does
    // not jump to the pointer.
    return lastAt_ + grabOffset_;
}

void MapCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The view needs the new size before viewMoved, which works out the markers and tiles in sight
    // from it.
    view_.setSize(QSizeF(size()));
    placeAttribution();
    viewMoved();
}

bool MapCanvas::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<int> marker = index_.markerAt(help->pos())) {
        QToolTip::showText(help->globalPos(), markers_[size_t(*marker)].name, this);
    } else {
        QToolTip::hideText();
        // Ignoring the event tells Qt that there is no tip for this place.
        event->ignore();
    }
    return true;
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    gesture_ = Gesture::Pressed;
    pressedAt_ = lastAt_ = event->position();
    pressedMarker_ = index_.markerAt(event->position());
    if (pressedMarker_) {
        // The copy of the marker that was grabbed, which at low zoom may not be the nearest the centre.
        const QPointF nearest = view_.toView(markers_[size_t(*pressedMarker_)].point);
        // Copies of a marker lie one world width apart. With a width of 512, the nearest copy at x
        // 100 and a press at 615, the quotient is 1.006, so the copy at 612 was grabbed and the
        // offset is -3.
        const double side = view_.worldPixels();
        const double copy = std::round((event->position().x() - nearest.x()) / side);
        grabOffset_ = nearest + QPointF(copy * side, 0) - event->position();
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    switch (gesture_) {
    case Gesture::None:
        setCursor(index_.markerAt(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    case Gesture::Pressed:
        // Below this distance the press still counts as a click, so a slightly unsteady hand does
        // not drag the marker.
        if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            break;
        // Panning is the outcome for a press on empty map and also when moving the marker is
        // refused. The refusal is asked for here, as the drag starts, not at every move.
        gesture_ = Gesture::Panning;
        if (pressedMarker_) {
            const std::optional<QString> refusal = moveRefusal_ ? moveRefusal_() : std::nullopt;
            if (refusal)
                emit moveRefused(*refusal);
            else
                gesture_ = Gesture::MovingMarker;
        }
        setCursor(gesture_ == Gesture::Panning ? Qt::ClosedHandCursor : Qt::DragMoveCursor);
        // Handles the same event again in the new state. lastAt_ is still the place of the press,
        // so the distance covered before the drag was recognised is not lost.
        return mouseMoveEvent(event);
    case Gesture::Panning:
        // The view moves against the pointer, which keeps the ground under it.
        view_.panBy(lastAt_ - at);
        lastAt_ = at;
        viewMoved();
        break;
    case Gesture::MovingMarker:
        lastAt_ = at;
        update();
        // Reports the marker's place rather than the pointer's, through the same function as the
        // drop, so the position shown is the one that a release here would give.
        emit pointerMoved(droppedPosition(view_.toWorld(draggedMarkerAt())));
        return;
    case Gesture::Cancelled:
        break;
    }
    emit pointerMoved(unproject(view_.toWorld(at)));
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The state is cleared before any signal, so a listener that changes the markers or runs
    // events finds no gesture under way. A cancelled gesture matches neither case below and emits
    // nothing.
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    const std::optional<int> marker = std::exchange(pressedMarker_, std::nullopt);
    setCursor(Qt::ArrowCursor);
    update();
    // Last, as what the signals start may show a message and run events meanwhile.
    if (gesture == Gesture::Pressed && marker)
        emit markerClicked(markers_[size_t(*marker)].name);
    else if (gesture == Gesture::MovingMarker && marker)
        emit markerDropped(markers_[size_t(*marker)].name, droppedPosition(view_.toWorld(lastAt_ + grabOffset_)));
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click has picked a marker under the mouse already.
    if (event->button() != Qt::LeftButton || index_.markerAt(event->position()))
        return;
    // Zooms in one level while the point under the mouse stays where it is.
    view_.zoomAbout(event->position(), 1);
    viewMoved();
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send less than a notch at a time, so the rest is carried over.
    // Three turns of 50 make 150: one step, with 30 kept. Turning back gives negative steps in the
    // same way.
    wheelSteps_ += event->angleDelta().y();
    const int steps = wheelSteps_ / kWheelStep;
    wheelSteps_ %= kWheelStep;
    if (steps != 0) {
        view_.zoomAbout(event->position(), steps);
        viewMoved();
    }
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double stepX = width() / 4.0;
    const double stepY = height() / 4.0;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (gesture_ != Gesture::MovingMarker)
            return QWidget::keyPressEvent(event);
        // Cancelled rather than None, as the button is still down: further moves do nothing to the
        // marker and the release drops nothing. The marker is back in its place at the next paint,
        // because markers_ was never changed.
        gesture_ = Gesture::Cancelled;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    case Qt::Key_Plus:
    // On many keyboards plus shares its key with the equals sign, so this zooms in without Shift.
    case Qt::Key_Equal: view_.zoomAbout(centre, 1); break;
    case Qt::Key_Minus: view_.zoomAbout(centre, -1); break;
    case Qt::Key_Left: view_.panBy(QPointF(-stepX, 0)); break;
    case Qt::Key_Right: view_.panBy(QPointF(stepX, 0)); break;
    case Qt::Key_Up: view_.panBy(QPointF(0, -stepY)); break;
    case Qt::Key_Down: view_.panBy(QPointF(0, stepY)); break;
    // Returns directly because showAllMarkers calls viewMoved itself when it changes the view.
    case Qt::Key_Home: showAllMarkers(); return;
    default: return QWidget::keyPressEvent(event);
    }
    viewMoved();
}

void MapCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

} // namespace wq
