#pragma once

#include "map/MapMarkers.h"
#include "map/MapViewport.h"
#include "map/MarkerIndex.h"

#include <QCache>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace wq {

// The map itself: a light background with lines of latitude and longitude, the tiles when they
// are shown, the markers of the waypoints, a scale bar and, over tiles, their attribution. The
// wheel zooms about the mouse, dragging empty map pans it, + and - zoom, the arrow keys pan and
// Home shows every marker. A click on a marker picks it; dragging one moves it where that is
// allowed, and Esc takes the drag back before the button is let go.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    // Names are drawn beside the markers when no more than this many are drawn.
    static constexpr int kMostLabels = 300;
    // Room kept around the markers when the view shows them all.
    static constexpr double kFitMargin = 40;
    // A fit never zooms in further than this, so that a lone marker shows its surroundings.
    static constexpr int kFitZoom = 16;

    explicit MapCanvas(QWidget* parent = nullptr);

    // The markers in drawing order; the view stays as it is.
    void setMarkers(std::vector<MapMarker> markers);
    const std::vector<MapMarker>& markers() const { return markers_; }
    const MarkerIndex& index() const { return index_; }
    const MapViewport& viewport() const { return view_; }
    void setViewport(const MapViewport& view);
    // Every marker in view with a margin; nothing changes without markers.
    void showAllMarkers();
    // Pans to the point only when it is not in view already.
    void bringIntoView(WorldPoint point);
    // Metres and kilometres, or feet and miles.
    void setMetric(bool metric);
    void setDecimalSymbol(QChar decimalSymbol);

    // Tiles: drawn under the markers while shown, with the source's notice at the bottom right.
    void setTilesShown(bool shown);
    bool tilesShown() const { return tilesShown_; }
    void setAttribution(const QString& text, const QString& link);
    QLabel* attributionLabel() const { return attribution_; }
    void addTile(const TileKey& key, const QPixmap& tile);
    void forgetTiles();
    // The zoom level of the tiles drawn: finer than the view's on a screen of more than one
    // device pixel per pixel, so that a tile pixel is about a screen pixel.
    int tileZoom() const;

    // Asked when a marker is about to be dragged: the reason it may not move, or nothing.
    void setMoveRefusal(std::function<std::optional<QString>()> refusal) { moveRefusal_ = std::move(refusal); }
    // How many times the canvas was painted; benchmarks wait for the first paint.
    int paintCount() const { return paintCount_; }

signals:
    void markerClicked(const QString& name);
    void markerDropped(const QString& name, wq::GeoPosition position);
    void moveRefused(const QString& reason);
    // Where the mouse points, or where the dragged marker is.
    void pointerMoved(wq::GeoPosition position);
    void pointerLeft();
    // The tiles the view shows and lacks, the nearest the centre first; sent when the list changes.
    void tilesWanted(const QList<wq::TileKey>& tiles);
    void viewChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Gesture { None, Pressed, Panning, MovingMarker, Cancelled };

    void viewMoved();
    void rebuildIndex();
    void requestMissingTiles();
    void drawWorld(QPainter& painter) const;
    void drawGraticule(QPainter& painter) const;
    void drawTiles(QPainter& painter) const;
    bool drawFromCoarserTile(QPainter& painter, const TileKey& key, const QRectF& target) const;
    void drawMarkers(QPainter& painter) const;
    // A marker's name as drawn beside it; bold for the current and the dragged marker.
    struct Label {
        QPointF at;
        QString name;
        bool bold = false;
    };
    QFont labelFont(bool bold) const;
    std::vector<QRectF> labelPlaces(const Label& label) const;
    void drawLabel(QPainter& painter, const Label& label, const QRectF& place) const;
    void drawScaleBar(QPainter& painter) const;
    const QPixmap& markerImage(MarkerLook look) const;
    void placeAttribution();
    // The tiles of the view at the tile zoom, with where each goes in the view.
    QList<std::pair<TileKey, QRectF>> visibleTiles() const;
    QPointF draggedMarkerAt() const;

    std::vector<MapMarker> markers_;
    MapViewport view_;
    MarkerIndex index_;
    bool metric_ = true;
    QChar decimalSymbol_ = QLatin1Char('.');

    bool tilesShown_ = false;
    QCache<TileKey, QPixmap> tiles_;
    QList<TileKey> lastWanted_;
    QLabel* attribution_ = nullptr;

    mutable std::array<QPixmap, 3> markerImages_;
    mutable qreal markerImageRatio_ = 0;

    std::function<std::optional<QString>()> moveRefusal_;
    Gesture gesture_ = Gesture::None;
    QPointF pressedAt_;
    QPointF lastAt_;
    std::optional<int> pressedMarker_;
    QPointF grabOffset_;
    int wheelSteps_ = 0;
    int paintCount_ = 0;
};

} // namespace wq
