#include "ui/MainWindow.h"

#include "app/RecentFiles.h"
#include "app/RememberedFolders.h"
#include "app/StatusLine.h"
#include "app/TreeSelection.h"
#include "context/Product.h"
#include "context/WaypointOperations.h"
#include "text/ReadingOrder.h"
#include "ui/ClickableLabel.h"
#include "ui/Colours.h"
#include "ui/EditorFrame.h"
#include "ui/LoadingForm.h"
#include "ui/MapWindow.h"
#include "ui/OptionsForm.h"
#include "ui/ScreenFit.h"
#include "ui/TreeRowDelegate.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace wq {

// The window's questions and dialogs go to the user interface it was given, each file dialog in
// the folder last used for its kind, except that a file dropped on the window answers the next
// open dialog, so the drop runs File|Open unchanged. No dialog that waits for the user stands in
// front of the loading window: that is hidden first.
class MainWindow::DialogAnswers : public FolderRememberingInterface {
public:
    DialogAnswers(UserInterface& ui, SettingsStorage& folders, std::function<void()> beforeWaiting)
        : FolderRememberingInterface(ui, folders), beforeWaiting_(std::move(beforeWaiting))
    {
    }

    void answerNextOpenDialog(const QString& path) { pendingOpen_ = path; }
    void forgetPendingAnswer() { pendingOpen_.reset(); }

    Answer showMessage(const Message& message) override
    {
        beforeWaiting_();
        return FolderRememberingInterface::showMessage(message);
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        beforeWaiting_();
        return FolderRememberingInterface::inputBox(prompt, title, defaultText);
    }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) override
    {
        if (pendingOpen_) {
            const QString path = *std::exchange(pendingOpen_, std::nullopt);
            return OpenDialogResult{path, false};
        }
        beforeWaiting_();
        return FolderRememberingInterface::askOpenFile(request);
    }
    std::optional<QString> askSaveFile(const SaveDialogRequest& request) override
    {
        beforeWaiting_();
        return FolderRememberingInterface::askSaveFile(request);
    }

private:
    std::function<void()> beforeWaiting_;
    std::optional<QString> pendingOpen_;
};

namespace {

const QString kRootText = QStringLiteral("Waypoints");
const QStringList kDroppableEndings{QStringLiteral(".GPX"), QStringLiteral(".CSV"), QStringLiteral(".KML"),
                                    QStringLiteral(".GPI")};

Qt::CheckState checkState(bool checked)
{
    return checked ? Qt::Checked : Qt::Unchecked;
}

// Signals of the tree are held back while the program itself changes it.
class QuietTree {
public:
    explicit QuietTree(QTreeWidget* tree) : tree_(tree), wasBlocked_(tree->blockSignals(true)) {}
    ~QuietTree() { tree_->blockSignals(wasBlocked_); }
    QuietTree(const QuietTree&) = delete;
    QuietTree& operator=(const QuietTree&) = delete;

private:
    QTreeWidget* tree_;
    bool wasBlocked_;
};

} // namespace

MainWindow::MainWindow(UserInterface& ui, QWidget* parent)
    : MainWindow(ui, std::make_unique<MemorySettingsStorage>(), nullptr, parent)
{
}

MainWindow::MainWindow(UserInterface& ui, SettingsStorage& storage, QWidget* parent)
    : MainWindow(ui, nullptr, &storage, parent)
{
}

MainWindow::MainWindow(UserInterface& ui, std::unique_ptr<SettingsStorage> own, SettingsStorage* shared,
                       QWidget* parent)
    : QMainWindow(parent), ownStorage_(std::move(own)), storage_(shared ? *shared : *ownStorage_),
      answers_(std::make_unique<DialogAnswers>(ui, storage_,
                                               [this] {
                                                   if (loadingForm_)
                                                       loadingForm_->hide();
                                               })),
      app_(*answers_, *this)
{
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(kProductTitle);
    setWindowIcon(programIcon());
    setAcceptDrops(true);

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(buildSplitter());
    setCentralWidget(central);

    buildMenus();
    buildCommands();
    connectTree();
    editor_->attachRules(app_, tree_);
    // Shift+Ins and Shift+Del are the Edit menu's, also in the boxes, which would paste and cut.
    for (QWidget* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
    for (QWidget* box : findChildren<QTextEdit*>())
        box->installEventFilter(this);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &MainWindow::onTimer);
    timer_->start();

    resize(kNormalSize);
    placement_ = new FramePlacement(*this, [this](const QMargins& frame, const QRect& available) {
        return lastPlacement_ ? clampedGeometry(lastPlacement_->geometry, frame, available)
                              : fittedGeometry(kNormalSize, frame, available);
    });
    restorePlacement();
}

MainWindow::~MainWindow() = default;

// The tree on the left takes the room the editor leaves; the splitter between them lets the user
// give the tree more, the editor then scrolling.
QSplitter* MainWindow::buildSplitter()
{
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName(QStringLiteral("TreeEditorSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(6);
    editor_ = new EditorFrame;
    editor_->setEnabled(false);
    editorPane_ = scrollingContainer(editor_, splitter_);
    editorPane_->setObjectName(QStringLiteral("EditorPane"));
    // Tab goes from the Sort button back to the editor, not to the area around it.
    editorPane_->setFocusPolicy(Qt::NoFocus);
    // Wider than the editor would only leave an empty strip beside it.
    editorPane_->setMaximumWidth(editorPane_->sizeHint().width());
    splitter_->addWidget(buildTreeSide());
    splitter_->addWidget(editorPane_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    return splitter_;
}

QWidget* MainWindow::buildTreeSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);

    auto* area = new QWidget(side);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    // The label lies under the tree: it shows exactly while a build has the tree hidden.
    loadingLabel_ = new QLabel(QStringLiteral("Please wait. Loading..."), area);
    loadingLabel_->setObjectName(QStringLiteral("Label7"));
    loadingLabel_->setAlignment(Qt::AlignCenter);
    tree_ = new QTreeWidget(area);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    tree_->setItemDelegate(new TreeRowDelegate(tree_));
    tree_->setExpandsOnDoubleClick(false);
    tree_->setToolTip(QStringLiteral("Try typing the first letter of the Waypoint you are looking for"));
    QFont bold = tree_->font();
    bold.setBold(true);
    tree_->setFont(bold);
    tree_->setEnabled(false);
    progressBar_ = new QProgressBar(area);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(14);
    progressBar_->hide();
    stack->addWidget(loadingLabel_, 0, 0);
    stack->addWidget(tree_, 0, 0);
    stack->addWidget(progressBar_, 0, 0, Qt::AlignBottom);
    column->addWidget(area, 1);

    sortButton_ = new QPushButton(QStringLiteral("Sort"), side);
    sortButton_->setObjectName(QStringLiteral("btnSortTree"));
    sortButton_->setToolTip(QStringLiteral("Sorts the Treeview - can be slow..."));
    connect(sortButton_, &QPushButton::clicked, this, [this] {
        if (app_.document.Busy)
            app_.ui.beep();
        else
            SortTree(app_);
    });
    column->addWidget(sortButton_);
    return side;
}

void MainWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& caption, const QString& name, QKeySequence keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(keys);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    new_ = add(file, QStringLiteral("New"), QStringLiteral("mnuNewFile"), QKeySequence(Qt::CTRL | Qt::Key_N));
    open_ = add(file, QStringLiteral("Open..."), QStringLiteral("mnuFileOpen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actions_[Control::Save] = add(file, QStringLiteral("Save"), QStringLiteral("mnuSave"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+Shift+S and Ctrl+Q are the desktop's usual keys for Save As and Exit.
    actions_[Control::SaveAs] = add(file, QStringLiteral("Save As..."), QStringLiteral("mnuSaveAs"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actions_[Control::Export] = add(file, QStringLiteral("Export as KML..."), QStringLiteral("mnuExport"));
    exportGpi_ = add(file, QStringLiteral("Export as Garmin POI (.gpi)..."), QStringLiteral("mnuExportGpi"));
    exportCollection_ = add(file, QStringLiteral("Export Collection as Garmin POI (.gpi)..."), QStringLiteral("mnuExportCollection"));
    actions_[Control::Merge] = add(file, QStringLiteral("Merge..."), QStringLiteral("mnuImportFile"), QKeySequence(Qt::CTRL | Qt::Key_M));
    recentFiles_ = file->addMenu(QStringLiteral("Recent Files"));
    recentFiles_->setObjectName(QStringLiteral("mnuRecentFiles"));
    recentFiles_->setToolTipsVisible(true);
    // Another window of the program may have added files since.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::refreshRecentFiles);
    file->addSeparator();
    exit_ = add(file, QStringLiteral("Exit"), QStringLiteral("mnuExit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    actions_[Control::DeleteWaypoint] = add(edit, QStringLiteral("Delete WayPoint..."), QStringLiteral("mnuDelWay"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    actions_[Control::AddWaypoint] = add(edit, QStringLiteral("Add Waypoint..."), QStringLiteral("mnuInsWay"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    options_ = add(tools, QStringLiteral("Options..."), QStringLiteral("mnuOptions"), QKeySequence(Qt::Key_F2));
    actions_[Control::GoogleEarth] = add(tools, QStringLiteral("View in Google Earth"), QStringLiteral("mnuGoogleEarth"), QKeySequence(Qt::Key_F3));
    sendToUnit_ = add(tools, QStringLiteral("Send to Garmin unit..."), QStringLiteral("mnuSendToUnit"), QKeySequence(Qt::Key_F4));
    map_ = add(tools, QStringLiteral("Map"), QStringLiteral("mnuMap"), QKeySequence(Qt::Key_F5));
    map_->setCheckable(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    contents_ = add(help, QStringLiteral("Contents"), QStringLiteral("mnuContents"));
    contents_->setVisible(false);
    about_ = add(help, QStringLiteral("About Wayquill Editor..."), QStringLiteral("mnuHelpAbout"));

    for (QAction* a : std::as_const(actions_))
        a->setEnabled(false);
    // It writes the waypoints selected for output, as Export as KML does. A collection needs no
    // document, and Send to Garmin unit sends one when there is no document to send.
    exportGpi_->setEnabled(false);
    connect(actions_[Control::Export], &QAction::enabledChanged, exportGpi_, &QAction::setEnabled);
    refreshRecentFiles();
}

void MainWindow::refreshRecentFiles()
{
    // Later: the entry chosen may be the one whose command runs this.
    for (QAction* entry : recentFiles_->actions()) {
        recentFiles_->removeAction(entry);
        entry->deleteLater();
    }
    const QStringList paths = recentFiles(storage_);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = recentFiles_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    recentFiles_->menuAction()->setEnabled(!paths.isEmpty());
}

// Opens the file as File|Open would, the save question first; a file that is gone leaves the list.
void MainWindow::openRecentFile(const QString& path)
{
    if (app_.document.Busy) {
        app_.ui.beep();
        return;
    }
    if (!recentFileStillExists(app_.ui, storage_, path)) {
        refreshRecentFiles();
        return;
    }
    openFile(path);
}

void MainWindow::noteRecentFile(const QString& path)
{
    addRecentFile(storage_, path);
    refreshRecentFiles();
}

void MainWindow::connectTree()
{
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { onItemChanged(item); });
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onCurrentItemChanged(item); });
    tree_->viewport()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        scrollToFirstWaypoint();
        return true;
    }
    if (watched == tree_->viewport() && event->type() == QEvent::ToolTip)
        return showNodeToolTip(static_cast<QHelpEvent&>(*event));
    // A box that claimed these keys (ShortcutOverride) would keep the menu's shortcut from
    // firing; when the menu command is disabled, the key does nothing in the box either.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && isEditMenuKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A waypoint's node shows its whole name, which the tree may be too narrow for; elsewhere the
// tree shows its own tooltip.
bool MainWindow::showNodeToolTip(const QHelpEvent& event)
{
    const QTreeWidgetItem* item = tree_->itemAt(event.pos());
    if (!item || item == root_)
        return false;
    QToolTip::showText(event.globalPos(), item->text(0), tree_->viewport(), tree_->visualItemRect(item));
    return true;
}

bool MainWindow::isEditMenuKey(const QKeyEvent& event)
{
    const QKeyCombination keys = event.keyCombination();
    return keys == QKeyCombination(Qt::SHIFT, Qt::Key_Insert) || keys == QKeyCombination(Qt::SHIFT, Qt::Key_Delete);
}

// The only change the user can make to a node is its check box.
void MainWindow::onItemChanged(QTreeWidgetItem* item)
{
    const bool checked = item->checkState(0) == Qt::Checked;
    if (item == root_)
        RootCheckToggled(app_, checked);
    else
        NodeCheckToggled(app_, item->data(0, Qt::UserRole).toString(), checked);
}

// Clicks and the keyboard both land here; the program's own selections are made quietly.
void MainWindow::onCurrentItemChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (item == root_)
        RootClicked(app_);
    else
        NodeClicked(app_, item->data(0, Qt::UserRole).toString());
}

void MainWindow::openFile(const QString& path)
{
    answers_->answerNextOpenDialog(path);
    runOpen();
    answers_->forgetPendingAnswer();
}

void MainWindow::showOptionsDialog()
{
    wq::showOptionsDialog(app_, this);
}

void MainWindow::placeOnScreen(const QRect& available)
{
    placement_->place(available);
}

void MainWindow::restorePlacement()
{
    lastPlacement_ = loadWindowPlacement(storage_);
    if (!lastPlacement_)
        return;
    if (lastPlacement_->editorWidth)
        splitter_->setSizes({1, *lastPlacement_->editorWidth});
    // The screen the window was on, if it is still there.
    if (QScreen* screen = QGuiApplication::screenAt(lastPlacement_->geometry.center()))
        setScreen(screen);
    if (!lastPlacement_->maximised)
        return;
    // Its normal place, for when it is no longer maximised.
    if (const QScreen* screen = this->screen())
        setGeometry(clampedGeometry(lastPlacement_->geometry, FramePlacement::kAssumedFrame, screen->availableGeometry()));
    setWindowState(windowState() | Qt::WindowMaximized);
    placement_->keepAsItIs();
}

void MainWindow::rememberPlacement()
{
    if (isVisible())
        storeWindowPlacement(storage_, WindowPlacement{normalGeometry(), bool(windowState() & Qt::WindowMaximized),
                                                       editorPane_->width()});
}

void MainWindow::onTimer()
{
    updateStatus();
    if (const std::optional<qint32> text = blinkedLinkTextColour(editor_->linkBackground(), editor_->linkTextColour()))
        editor_->setLinkColours(editor_->linkBackground(), *text);
}

// Closing runs File|Exit; the window goes only when Exit ends the program.
void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    runExit();
}

QString MainWindow::droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    return kDroppableEndings.contains(path.right(4).toUpper()) ? path : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop finishes before the file is read, so the dragging program is not held up.
    QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

// DocumentView

void MainWindow::validateUserInput()
{
    editor_->validateUserInput();
}

void MainWindow::showWaypoint(const WaypointRecord& record)
{
    editor_->showRecord(record);
    updateStatus();
}

void MainWindow::fillTree(const WaypointStore& store, bool sorted)
{
    BusyCursor busy(app_.ui);
    QuietTree quiet(tree_);
    tree_->hide();
    editor_->setEnabled(false);
    tree_->clear();
    nodes_.clear();
    nodes_.reserve(store.count());

    root_ = new QTreeWidgetItem(QStringList{kRootText});
    root_->setData(0, Qt::UserRole, QStringLiteral("TOP"));
    root_->setForeground(0, Qt::black);
    root_->setCheckState(0, Qt::Checked);

    progressBar_->setRange(1, std::max(store.count(), 2));
    progressBar_->setValue(1);
    progressBar_->show();

    QStringList names;
    QList<QTreeWidgetItem*> children;
    names.reserve(store.count());
    children.reserve(store.count());
    bool allSelected = true;
    store.forEach([&](const WaypointRecord& w) {
        const QString name = markNumericName(w.Name, app_.decimalSymbol);
        auto* item = new QTreeWidgetItem(QStringList{name});
        item->setData(0, Qt::UserRole, name);
        item->setForeground(0, colourFromBgr(w.NodeColour));
        const bool selected = w.Selected;
        item->setCheckState(0, checkState(selected));
        allSelected = allSelected && selected;
        names << name;
        children << item;
        nodes_.insert(WaypointStore::keyOf(name), item);
        if (children.size() % kEventsEveryNodes == 0) {
            progressBar_->setValue(int(children.size()));
            app_.ui.processEvents();
        }
    });
    // Sorted once after the fill: the tree's own sort needs the root in the view and reorders
    // through the model, while the children are still a plain list here.
    if (sorted) {
        QList<QTreeWidgetItem*> ordered;
        ordered.reserve(children.size());
        for (const qsizetype i : readingOrder(names))
            ordered << children[i];
        children.swap(ordered);
    }
    root_->addChildren(children);
    root_->setCheckState(0, checkState(allSelected));
    tree_->addTopLevelItem(root_);
    root_->setExpanded(true);

    progressBar_->setValue(progressBar_->maximum());
    progressBar_->hide();
    if (QTreeWidgetItem* first = firstWaypointNode()) {
        tree_->setCurrentItem(first);
        tree_->scrollToItem(first);
    }
    tree_->show();
    editor_->setEnabled(hasCurrentWaypoint(app_));
}

QTreeWidgetItem* MainWindow::node(const QString& name) const
{
    return nodes_.value(WaypointStore::keyOf(name));
}

QTreeWidgetItem* MainWindow::firstWaypointNode() const
{
    return root_ && root_->childCount() > 0 ? root_->child(0) : nullptr;
}

void MainWindow::removeTreeNode(const QString& name)
{
    QuietTree quiet(tree_);
    delete nodes_.take(WaypointStore::keyOf(name));
}

void MainWindow::renameTreeNode(const QString& oldName, const QString& newName)
{
    QTreeWidgetItem* item = nodes_.take(WaypointStore::keyOf(oldName));
    if (!item)
        return;
    QuietTree quiet(tree_);
    const QString name = markNumericName(newName, app_.decimalSymbol);
    item->setText(0, name);
    item->setData(0, Qt::UserRole, name);
    item->setForeground(0, colourFromBgr(kColourRed));
    nodes_.insert(WaypointStore::keyOf(name), item);
}

void MainWindow::selectTreeNode(const QString& name)
{
    if (QTreeWidgetItem* item = node(name)) {
        QuietTree quiet(tree_);
        tree_->setCurrentItem(item);
        tree_->scrollToItem(item);
    }
}

void MainWindow::setNodeChecked(const QString& name, bool checked)
{
    if (QTreeWidgetItem* item = node(name)) {
        QuietTree quiet(tree_);
        item->setCheckState(0, checkState(checked));
    }
}

std::optional<bool> MainWindow::isNodeChecked(const QString& name) const
{
    if (const QTreeWidgetItem* item = node(name))
        return item->checkState(0) == Qt::Checked;
    return std::nullopt;
}

void MainWindow::setRootChecked(bool checked)
{
    if (root_) {
        QuietTree quiet(tree_);
        root_->setCheckState(0, checkState(checked));
    }
}

void MainWindow::scrollToFirstWaypoint()
{
    if (QTreeWidgetItem* first = firstWaypointNode())
        tree_->scrollToItem(first);
}

void MainWindow::updateStatus()
{
    // Every change of the document refreshes the status line; the map catches up with it too.
    if (mapWindow_)
        mapWindow_->followDocument();
    const StatusLook look = statusLook(app_.document, app_.settings.TargetDevice);
    editor_->setTitle(look.editorCaption);
    for (Control c : {Control::SaveAs, Control::Export, Control::GoogleEarth})
        actions_[c]->setEnabled(look.saveAsEnabled);
    if (look.saveEnabled)
        actions_[Control::Save]->setEnabled(*look.saveEnabled);
    if (look.fileLabel) {
        ClickableLabel* label = editor_->fileNameLabel();
        label->setText(look.fileLabel->caption);
        label->setToolTip(look.fileLabel->toolTip);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colourFromBgr(look.fileLabel->colour));
        label->setPalette(palette);
        label->setFrameShape(look.fileLabel->framed ? QFrame::Panel : QFrame::NoFrame);
        label->setFrameShadow(QFrame::Sunken);
        if (look.fileLabel->makeVisible)
            label->show();
    }
    if (look.windowCaption)
        setWindowTitle(*look.windowCaption);
}

// Progress means the file is being read: the window hidden for a question is back.
void MainWindow::setLoadingProgress(const QString& text)
{
    if (!loadingForm_)
        return;
    loadingForm_->setProgress(text);
    loadingForm_->show();
}

void MainWindow::setEnabled(Control control, bool on)
{
    switch (control) {
    // The editor is only ever enabled for a current waypoint, whose boxes it edits.
    case Control::EditorFrame: editor_->setEnabled(on && hasCurrentWaypoint(app_)); return;
    case Control::Tree: setTreeEnabled(on); return;
    default: actions_[control]->setEnabled(on); return;
    }
}

// Qt passes the focus of a widget that is disabled on to the next one, the Sort button, where the
// keyboard user's next Space would sort; the tree takes it back when it is enabled again.
void MainWindow::setTreeEnabled(bool on)
{
    if (!on && focusWidget() == tree_)
        treeLentFocus_ = true;
    tree_->setEnabled(on);
    if (on && std::exchange(treeLentFocus_, false))
        tree_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setCoordinatesLocked(bool locked)
{
    editor_->setCoordinatesLocked(locked);
}

void MainWindow::setLoadingWindowVisible(bool visible)
{
    if (visible) {
        delete loadingForm_;
        loadingForm_ = new LoadingForm(this);
        loadingForm_->show();
        app_.ui.processEvents();
    } else if (loadingForm_) {
        delete std::exchange(loadingForm_, nullptr);
        // The loading window had the activation; the window it belonged to takes it back, as
        // the window manager gives it back when a dialog closes.
        if (isVisible())
            activateWindow();
    }
}

void MainWindow::focusNameBox()
{
    editor_->box(3)->setFocus();
}

} // namespace wq
