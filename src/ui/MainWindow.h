#pragma once

#include "app/WindowPlacement.h"
#include "context/AppContext.h"
#include "context/DocumentView.h"
#include "device/MountedVolumes.h"

#include <QHash>
#include <QMap>
#include <QMainWindow>
#include <memory>
#include <optional>

class QHelpEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace wq {

class EditorFrame;
class FramePlacement;
class LoadingForm;
class MapWindow;

// The program's one window (Mainform): menus, the tree of waypoints on the left, the editor on the
// right. It owns everything that lives for the run and is the view the document operations act on.
class MainWindow : public QMainWindow, public DocumentView {
    Q_OBJECT
public:
    // Normal size: 14895 x 10875 twips.
    static constexpr QSize kNormalSize{993, 725};
    static constexpr int kEventsEveryNodes = 150;

    // A window that keeps its place, recent files and dialog folders for its own life only.
    explicit MainWindow(UserInterface& ui, QWidget* parent = nullptr);
    // A window that starts where the last one left off in `storage` and keeps them there.
    MainWindow(UserInterface& ui, SettingsStorage& storage, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& app() { return app_; }
    EditorFrame& editor() const { return *editor_; }
    QTreeWidget& tree() const { return *tree_; }
    QPushButton& sortButton() const { return *sortButton_; }
    QProgressBar& progressBar() const { return *progressBar_; }
    QLabel& loadingLabel() const { return *loadingLabel_; }
    // The menu command that a control names; nullptr for the editor and the tree.
    QAction* action(Control control) const { return actions_.value(control); }
    QAction* exitAction() const { return exit_; }
    QAction* optionsAction() const { return options_; }
    QAction* aboutAction() const { return about_; }
    QAction* newAction() const { return new_; }
    QAction* openAction() const { return open_; }
    // File|Recent Files, newest first.
    QMenu* recentFilesMenu() const { return recentFiles_; }
    // File|Export as Garmin POI and Tools|Send to Garmin unit, enabled with Export as KML.
    QAction* exportGpiAction() const { return exportGpi_; }
    QAction* exportCollectionAction() const { return exportCollection_; }
    QAction* sendToUnitAction() const { return sendToUnit_; }
    // Tools|Map, checked while the Map window shows; the window exists once it was first shown.
    QAction* mapAction() const { return map_; }
    MapWindow* mapWindow() const { return mapWindow_; }
    // Where Send to Garmin unit looks for units: the platform's volumes unless a test sets others.
    void setVolumeSource(std::unique_ptr<VolumeSource> volumes) { volumes_ = std::move(volumes); }

    // File|Open with `path` taken in place of the open dialog's answer.
    void openFile(const QString& path);
    // The options dialog, owned by this window: shown on the first run of a version and by
    // Tools|Options.
    void showOptionsDialog();
    // Places the window at its normal size, its frame centred on a screen whose free area is
    // `available`, or as large as fits there when the screen is smaller, the editor then
    // scrolling; where the program last ended, when that is stored, moved and shrunk as far as
    // needed for the frame to lie on the screen. Done when the window is first shown, and once
    // more when the window manager tells the frame it draws; the user may resize it afterwards,
    // the tree taking the room.
    void placeOnScreen(const QRect& available);
    // The splitter between tree and editor.
    QSplitter& splitter() const { return *splitter_; }
    // The once-a-second refresh: status line and the blink of a missing link.
    void onTimer();

    // DocumentView
    using QMainWindow::setEnabled;
    void validateUserInput() override;
    void showWaypoint(const WaypointRecord& record) override;
    void fillTree(const WaypointStore& store, bool sorted) override;
    void removeTreeNode(const QString& name) override;
    void selectTreeNode(const QString& name) override;
    void setNodeChecked(const QString& name, bool checked) override;
    std::optional<bool> isNodeChecked(const QString& name) const override;
    void setRootChecked(bool checked) override;
    void scrollToFirstWaypoint() override;
    void renameTreeNode(const QString& oldName, const QString& newName) override;
    void updateStatus() override;
    void setLoadingProgress(const QString& text) override;
    void setEnabled(Control control, bool on) override;
    void setCoordinatesLocked(bool locked) override;
    void setLoadingWindowVisible(bool visible) override;
    void focusNameBox() override;
    void noteRecentFile(const QString& path) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DialogAnswers;

    MainWindow(UserInterface& ui, std::unique_ptr<SettingsStorage> own, SettingsStorage* shared, QWidget* parent);

    void buildMenus();
    // The menu commands; defined with the file commands they run.
    void buildCommands();
    void runOpen();
    void runExit();
    void refreshRecentFiles();
    void openRecentFile(const QString& path);
    // Where the program last ended (the screen, maximised, the splitter's place).
    void restorePlacement();
    void rememberPlacement();
    QSplitter* buildSplitter();
    QWidget* buildTreeSide();
    void connectTree();
    void onItemChanged(QTreeWidgetItem* item);
    void onCurrentItemChanged(QTreeWidgetItem* item);
    void showAbout();
    void runOptions();
    void runExportGpi();
    void runExportCollection();
    void runSendToUnit();
    void showMap(bool shown);
    QTreeWidgetItem* node(const QString& name) const;
    QTreeWidgetItem* firstWaypointNode() const;
    static QString droppedFile(const QMimeData* data);
    static bool isEditMenuKey(const QKeyEvent& event);
    bool showNodeToolTip(const QHelpEvent& event);
    void setTreeEnabled(bool on);

    std::unique_ptr<SettingsStorage> ownStorage_;
    // Recent files, dialog folders and the window's place.
    SettingsStorage& storage_;
    std::unique_ptr<DialogAnswers> answers_;
    AppContext app_;
    EditorFrame* editor_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeWidgetItem* root_ = nullptr;
    QHash<QString, QTreeWidgetItem*> nodes_; // by the store's key of the node's name
    QPushButton* sortButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* loadingLabel_ = nullptr;
    LoadingForm* loadingForm_ = nullptr;
    QTimer* timer_ = nullptr;
    QMap<Control, QAction*> actions_;
    QAction* new_ = nullptr;
    QAction* open_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* options_ = nullptr;
    QAction* about_ = nullptr;
    QAction* contents_ = nullptr;
    QMenu* recentFiles_ = nullptr;
    std::optional<WindowPlacement> lastPlacement_;
    FramePlacement* placement_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QScrollArea* editorPane_ = nullptr;
    bool treeLentFocus_ = false;
    QAction* exportGpi_ = nullptr;
    QAction* exportCollection_ = nullptr;
    QAction* sendToUnit_ = nullptr;
    QAction* map_ = nullptr;
    MapWindow* mapWindow_ = nullptr;
    std::unique_ptr<VolumeSource> volumes_ = std::make_unique<PlatformVolumes>();
};

} // namespace wq
