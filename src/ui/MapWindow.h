#pragma once

#include "map/MapSettings.h"

#include <QMargins>
#include <QVariant>
#include <QWidget>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

namespace wq {

struct AppContext;
class EditorFrame;
class MapCanvas;
class SettingsStorage;
class TileLoader;

// Tools|Map: the document's waypoints on a map, in a window of its own that the main window owns.
// It follows the document, picks waypoints as a click in the tree does and moves them by typing
// their new place into the editor's boxes. Tiles come from the network only once the user ticks
// the box that says so.
class MapWindow : public QWidget {
    Q_OBJECT
public:
    MapWindow(AppContext& app, EditorFrame& editor, SettingsStorage& storage, QWidget* parent);
    ~MapWindow() override;

    MapCanvas* canvas() const { return canvas_; }
    QCheckBox* tilesBox() const { return tilesBox_; }
    QPushButton* clearCacheButton() const { return clearCache_; }
    // The one line that says why tiles are missing.
    QLabel* tileProblemLine() const { return tileProblem_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QLabel* positionLabel() const { return position_; }

    // The document may have changed: the map catches up once pending events have run.
    void followDocument();

signals:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the map shows of the document; the markers are rebuilt when it changes.
    struct DocumentLook {
        quint64 storeRevision = 0;
        int currentIndex = 0;
        QString currentName;
        QVariant latitude;
        QVariant longitude;
        QString fileName;
        bool loaded = false;
        QChar decimalSymbol;
        bool metric = false;

        bool operator==(const DocumentLook&) const = default;
    };

    QWidget* buildBar();
    QStatusBar* buildStatusBar();
    void connectControls();
    void catchUp();
    DocumentLook lookOfDocument() const;
    void pick(const QString& name);
    void drop(const QString& name, GeoPosition position);
    std::optional<QString> moveRefusal() const;
    void setTilesShown(bool shown);
    void fetchTiles(const QList<TileKey>& tiles);
    void showTile(const TileKey& key, const QByteArray& data);
    void showTileProblem(const QString& reason);
    void clearTileCache();
    void showPointer(GeoPosition position);
    void arrangeBar(bool oneRow);
    void placeOnScreen();
    void rememberPlace();

    AppContext& app_;
    EditorFrame& editor_;
    SettingsStorage& storage_;
    MapSettings settings_;
    MapCanvas* canvas_ = nullptr;
    QGridLayout* barLayout_ = nullptr;
    std::optional<bool> barInOneRow_;
    QCheckBox* tilesBox_ = nullptr;
    QPushButton* clearCache_ = nullptr;
    QLabel* tileProblem_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* position_ = nullptr;
    TileLoader* loader_ = nullptr;
    QTimer* catchUpTimer_ = nullptr;
    QTimer* rememberTimer_ = nullptr;
    std::optional<DocumentLook> shown_;
    // The frame the window was placed with; empty until it is placed.
    std::optional<QMargins> placedWithFrame_;
};

} // namespace wq
