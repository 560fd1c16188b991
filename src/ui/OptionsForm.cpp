/*
 * Shows the options dialog as a thin layer over model_, which holds the state of every option. A
 * user's action is passed to the model, and sync then copies the model's controls back into the
 * widgets, so the model has the last word on what is ticked, enabled or shown as help. An event
 * filter adds what signals do not tell: the mouse over a control, and the focus coming and going.
 * The functions at the end run the dialog, on request or once at the first run.
 */
#include "ui/OptionsForm.h"

#include "context/AppContext.h"
#include "context/Settings.h"
#include "options/HelpTexts.h"
#include "shell/FileAssociation.h"
#include "ui/ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

// Resources of a static library are registered by name, outside any namespace.
static void initProgramResources()
{
    Q_INIT_RESOURCE(wayquill);
}

namespace wq {

namespace {

// The position in this list is the number of the check box everywhere: in Check1, in the model's
// arrays and in the rows of buildLeftColumn. Number 8, for instance, is the metric box. A caption
// put in the middle would shift all those after it.
const QString kCheckCaptions[kOptionCheckCount] = {
    kAutoRenameCaption,
    QStringLiteral("Duplicate description in comment field (like Mapsource)."),
    QStringLiteral("Pad waypoint names to overcome line 2 formatting bug."),
    QStringLiteral("Attempt telephone number recognition in CSV files."),
    kFlagDuplicatesCaption,
    QStringLiteral("Col. 4 is address, not Description"),
    QStringLiteral("Force symbol to Information."),
    QStringLiteral("Ensure Description is on Page 2 (\"MORE\")"),
    QStringLiteral("Measurements are metric."),
    QStringLiteral("Write 'simple' links"),
};

// The help pane's width when there is room for it; on a small screen it gives way to this.
constexpr int kHelpPaneWidth = 380;
constexpr int kHelpPaneNarrowest = 240;

// The height of the longest help text in the pane, so that none loses its last lines.
int tallestHelpText(const QFont& font, int width)
{
    // Each text is laid out in a document of its own at the given width, with the line ends
    // changed as showHelp changes them, so that what is measured is what is shown. A topic placed
    // after Cancel would not be measured.
    qreal tallest = 0;
    // The topics run from General to Cancel.
    for (int topic = 0; topic <= int(HelpTopic::Cancel); ++topic) {
        QTextDocument text;
        text.setDefaultFont(font);
        text.setPlainText(helpText(HelpTopic(topic)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        text.setTextWidth(width);
        tallest = std::max(tallest, text.size().height());
    }
    // Rounded up, since a height of 310.2 cut to 310 would leave the last line short of room.
    return int(std::ceil(tallest));
}

// The help pane asks for its own width and the height of the longest help at that width, so
// that the dialog, where the screen has room for it, shows every help whole.
class HelpPane : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    // Laying out all the help texts is costly and layouts ask for the hint often, so the result is
    // kept until the font changes. The first call finds no measured font and always measures.
    QSize sizeHint() const override
    {
        if (measuredFont_ != std::optional(font())) {
            measuredFont_ = font();
            hint_ = QSize(kHelpPaneWidth, tallestHelpText(font(), kHelpPaneWidth));
        }
        return hint_;
    }

private:
    mutable std::optional<QFont> measuredFont_;
    mutable QSize hint_;
};

// Hands the widget back with its own type, so that it can be created, named and assigned in one
// expression.
template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// setText puts the cursor at the end and drops the undo history. As sync runs even on mouse moves,
// setting an equal text would disturb someone typing in the middle of the box.
void setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Leaving a box by switching windows or opening its context menu does not count as leaving it.
bool leavesControl(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only after the test of the type above.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

// The model is loaded and copied into the widgets before anything is connected, so filling them
// does not reach the model as the user's input. buildControls has to come first, because sync
// writes to all of the widgets.
OptionsForm::OptionsForm(AppContext& app, SettingsStorage& storage, FileAssociation& association,
                         bool associationAvailable, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(app, storage, association, associationAvailable)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowIcon(programIcon());
    setModal(true);
    buildControls();
    model_.load();
    sync();
    connectControls();
    // The dialog opens on the general help: a control that shows its own help on getting the
    // focus (the device list, first in the tab order) must not have it at the start.
    CancelButton->setFocus();
    setSizeGripEnabled(true);
    // The size is worked out when the placement asks for it and not here, so it takes in the real
    // frame and the screen's free area.
    placement_ = new FramePlacement(*this, [this](const QMargins& frame, const QRect& available) {
        return fittedGeometry(sizeHint(), frame, available);
    });
}

// The widgets are created without a parent; the layouts they are put into give them one, and with
// it an owner. A control left out of the layouts would belong to nobody.
void OptionsForm::buildControls()
{
    for (int i = 0; i < kOptionCheckCount; ++i)
        Check1[i] = named(new QCheckBox(kCheckCaptions[i]),
                          QStringLiteral("Check1(%1)").arg(i));
    Label1[0] = named(new QLabel(QStringLiteral("Minimum length for a telephone number.")),
                      QStringLiteral("Label1(0)"));
    Label1[1] = named(new QLabel(QStringLiteral("Custom search string.")), QStringLiteral("Label1(1)"));
    Label1[2] = named(new QLabel(QStringLiteral("Custom Prefix for front screen")),
                      QStringLiteral("Label1(2)"));

    Combo1 = named(new QComboBox, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Offers 5 to 12, while the editable box accepts other text as well.
    for (int length = 5; length <= 12; ++length)
        Combo1->addItem(QString::number(length));
    Combo1->setToolTip(QStringLiteral("This is the minimum length a number must be, to be considered a telephone number"));
    // Otherwise Enter would add the typed text to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);

    txtCustomPhoneSearch = named(new QLineEdit, QStringLiteral("txtCustomPhoneSearch"));
    txtFrontScreenString = named(new QLineEdit, QStringLiteral("txtFrontScreenString"));

    ComboDeviceType = named(new QComboBox, QStringLiteral("ComboDeviceType"));
    // Filled in the order of deviceChoices, because the index of an entry is all that selectDevice
    // gets. The post code list below works the same way.
    for (const DeviceChoice& choice : deviceChoices())
        ComboDeviceType->addItem(choice.caption);
    ComboDeviceType->setToolTip(QStringLiteral("Select Target Device"));
    ComboPostCode = named(new QComboBox, QStringLiteral("ComboPostCode"));
    for (const PostCodeChoice& choice : postCodeChoices())
        ComboPostCode->addItem(choice.caption);
    ComboPostCode->setToolTip(QStringLiteral("Depends on regional (map data)"));

    btnChangeDevice = named(new QToolButton, QStringLiteral("btnChangeDevice"));
    btnChangeDevice->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnChangeDevice->setAccessibleName(QStringLiteral("Apply device"));

    chkAssociate = named(new QCheckBox(QStringLiteral("Associate .GPX files with Wayquill Editor")),
                         QStringLiteral("chkAssociate"));
    cmdOK = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("cmdOK"));
    CancelButton = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("CancelButton"));
    // Enter cancels the dialog unless another button, such as OK, has the focus.
    CancelButton->setDefault(true);

    txtHelpText = named(new HelpPane, QStringLiteral("txtHelpText"));
    txtHelpText->setReadOnly(true);
    txtHelpText->setFrameShape(QFrame::NoFrame);
    txtHelpText->setMinimumWidth(kHelpPaneNarrowest);
    txtHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelpText->setFont(QFont(QStringLiteral("Arial"), 12));
    // The pane takes the colour of the buttons as its background, so that it looks like part of
    // the dialog and not like a box to type in.
    QPalette palette = txtHelpText->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, Qt::blue);
    txtHelpText->setPalette(palette);
    showHelp(QStringLiteral("This is where help will appear. Mouseover options to the left\r\n"));

    // The options scroll when the dialog is smaller than they need; OK and Cancel stay in sight
    // below them, and the help pane takes whatever room there is beyond.
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->addLayout(buildLeftColumn());
    columns->addWidget(txtHelpText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(9, 4, 9, 9);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(CancelButton);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(scrollingContainer(content, this), 1);
    window->addLayout(buttons);
}

// The layout returned has no parent yet, so the caller must add it to another one, which then
// takes it and its group boxes over.
QLayout* OptionsForm::buildLeftColumn()
{
    auto* general = new QGroupBox(QStringLiteral("General"));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(named(new QLabel(QStringLiteral("Target  Device")), QStringLiteral("Label2")), 0, 0);
    generalGrid->addWidget(ComboDeviceType, 0, 1);
    generalGrid->addWidget(btnChangeDevice, 0, 2);
    generalGrid->addWidget(named(new QLabel(QStringLiteral("Address format")), QStringLiteral("Label3")), 1, 0);
    generalGrid->addWidget(ComboPostCode, 1, 1);
    int row = 2;
    // Six boxes fill the rows 2 to 7, which leaves row 8 for the prefix. Numbers 0 and 4 go under
    // duplicates, 3 and 5 under CSV, so each of the ten is placed once.
    for (const int i : {1, 2, 6, 7, 8, 9})
        generalGrid->addWidget(Check1[i], row++, 0, 1, 4);
    generalGrid->addWidget(Label1[2], row, 0);
    generalGrid->addWidget(txtFrontScreenString, row, 1, 1, 2);
    // The empty fourth column takes the spare width, so the lists and the prefix box do not
    // stretch. The check boxes span it to have room for their captions.
    generalGrid->setColumnStretch(3, 1);

    auto* duplicates = new QGroupBox(QStringLiteral("Duplicate handling"));
    auto* duplicateColumn = new QVBoxLayout(duplicates);
    duplicateColumn->addWidget(Check1[0]);
    duplicateColumn->addWidget(Check1[4]);

    auto* csv = new QGroupBox(QStringLiteral("CSV related"));
    auto* csvGrid = new QGridLayout(csv);
    csvGrid->addWidget(Check1[3], 0, 0, 1, 3);
    csvGrid->addWidget(Check1[5], 1, 0, 1, 3);
    csvGrid->addWidget(Label1[0], 2, 0);
    csvGrid->addWidget(Combo1, 2, 1);
    csvGrid->addWidget(Label1[1], 3, 0);
    csvGrid->addWidget(txtCustomPhoneSearch, 3, 1);
    csvGrid->setColumnStretch(2, 1);

    auto* column = new QVBoxLayout;
    column->addWidget(general);
    column->addWidget(duplicates);
    column->addWidget(csv);
    column->addWidget(chkAssociate);
    column->addStretch();
    return column;
}

// The signals clicked, activated and textEdited come only from the user, so the values sync writes
// do not return through them. The exception is currentTextChanged of Combo1, which sync has to
// block.
void OptionsForm::connectControls()
{
    for (int i = 0; i < kOptionCheckCount; ++i) {
        // The box has already turned when this runs. The sync sets it to what the model made of
        // the click, and updates any other control the click affected.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            model_.clickCheck(i, ticked);
            sync();
        });
        watch(Check1[i], checkControl(i));
    }
    connect(chkAssociate, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.clickAssociate(ticked);
        sync();
    });
    // Choosing a device is only passed on here. It is applied by the button beside the list or, in
    // eventFilter, when the list loses the focus.
    connect(ComboDeviceType, &QComboBox::activated, this, [this](int index) { model_.selectDevice(index); });
    connect(ComboPostCode, &QComboBox::activated, this, [this](int index) { model_.selectPostCode(index); });
    connect(btnChangeDevice, &QToolButton::clicked, this, [this] {
        model_.applyDeviceChoice();
        sync();
    });
    connect(Combo1, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { model_.editMinPhoneText(text); });
    connect(txtCustomPhoneSearch, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.editCustomPhoneSearch(text); });
    connect(txtFrontScreenString, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.editPrefix(text); });
    // The model must take the options over before the dialog closes; Cancel closes it without that
    // step.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        model_.accept();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    watch(chkAssociate, OptionsControl::Associate);
    watch(txtHelpText, OptionsControl::HelpPane);
    // A scrolling text receives the mouse in its viewport and not in the widget itself, so both
    // are watched. The editable Combo1 likewise has a line edit lying over it.
    watch(txtHelpText->viewport(), OptionsControl::HelpPane);
    watch(txtFrontScreenString, OptionsControl::FrontScreenPrefix);
    watch(txtCustomPhoneSearch, OptionsControl::CustomPhoneSearch);
    watch(Combo1, OptionsControl::MinPhoneLength);
    watch(Combo1->lineEdit(), OptionsControl::MinPhoneLength);
    watch(ComboDeviceType, OptionsControl::DeviceType);
    watch(ComboPostCode, OptionsControl::PostCode);
    watch(cmdOK, OptionsControl::Ok);
    watch(CancelButton, OptionsControl::Cancel);
}

// Without mouse tracking a widget gets move events only while a button is held, and passing over
// it would show no help.
void OptionsForm::watch(QWidget* widget, OptionsControl control)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    watched_.insert(widget, control);
}

// Only watches: every event goes on to its widget, whatever was done with it here. Objects that
// were never registered skip straight to the base class.
bool OptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = watched_.constFind(watched);
    if (found == watched_.constEnd())
        return QDialog::eventFilter(watched, event);
    const OptionsControl control = *found;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::FocusIn) {
        // The filter sees events before a disabled widget drops them.
        if (static_cast<QWidget*>(watched)->isEnabled()) {
            model_.controlEvent(control, event->type() == QEvent::MouseMove ? HelpEvent::MouseMove
                                                                            : HelpEvent::GotFocus);
            sync();
        }
    } else if (leavesControl(event) && isVisible()) {
        // Leaving the device list applies the choice, and leaving the prefix box lets the model
        // finish the text. The test for visibility keeps this from happening when the focus is
        // lost while the dialog is not shown.
        if (control == OptionsControl::DeviceType) {
            model_.applyDeviceChoice();
            sync();
        } else if (control == OptionsControl::FrontScreenPrefix) {
            model_.leavePrefix();
            sync();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsForm::placeOnScreen(const QRect& available)
{
    placement_->place(available);
}

// Can be called at any time and as often as wanted, since it only copies from the model. The
// blockers keep the widgets silent while they are set, and each one ends with its braces.
void OptionsForm::sync()
{
    const OptionsControls& c = model_.controls();
    for (int i = 0; i < kOptionCheckCount; ++i) {
        const QSignalBlocker block(Check1[i]);
        Check1[i]->setChecked(c.checked[i]);
        Check1[i]->setEnabled(c.checkEnabled[i]);
    }
    {
        const QSignalBlocker block(ComboDeviceType);
        ComboDeviceType->setCurrentIndex(c.deviceIndex);
    }
    {
        const QSignalBlocker block(ComboPostCode);
        ComboPostCode->setCurrentIndex(c.postCodeIndex);
        ComboPostCode->setEnabled(c.postCodeEnabled);
    }
    {
        // Without the blocker the new text would go back to the model through currentTextChanged
        // as if it had been typed. The comparison leaves the cursor alone while the text is the
        // same.
        const QSignalBlocker block(Combo1);
        if (Combo1->currentText() != c.minPhoneText)
            Combo1->setEditText(c.minPhoneText);
        Combo1->setEnabled(c.minPhoneEnabled);
    }
    Label1[0]->setEnabled(c.minPhoneEnabled);
    Label1[1]->setEnabled(c.customSearchLabelEnabled);
    setTextIfChanged(txtCustomPhoneSearch, c.customPhoneSearch);
    txtCustomPhoneSearch->setReadOnly(c.customSearchReadOnly);
    Label1[2]->setEnabled(c.prefixLabelEnabled);
    setTextIfChanged(txtFrontScreenString, c.prefixText);
    txtFrontScreenString->setEnabled(c.prefixEnabled);
    txtFrontScreenString->setReadOnly(c.prefixReadOnly);
    {
        const QSignalBlocker block(chkAssociate);
        chkAssociate->setChecked(c.associateChecked);
        chkAssociate->setEnabled(c.associateEnabled);
    }
    showHelp(c.helpText);
}

// sync calls this on every mouse move, so an unchanged text returns at once and keeps the pane's
// scroll position. The text is remembered as it came, with its \r\n, because the next one is
// compared in that form.
void OptionsForm::showHelp(const QString& text)
{
    if (text == shownHelp_)
        return;
    shownHelp_ = text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtHelpText->setPlainText(lines);
    QTextCursor cursor(txtHelpText->document());
    // Alignment belongs to each paragraph. Without the selection only the one at the cursor would
    // be centred.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
}

QIcon programIcon()
{
    // Must come before the path is used, or the icon could be empty: the linker may leave out the
    // registration of resources in a static library.
    initProgramResources();
    return QIcon(QStringLiteral(":/wayquill.png"));
}

// The storage and the association are declared before the form, which is given references to them,
// so they are destroyed after it. The result is true for OK and false for Cancel, Esc or closing
// the window.
bool showOptionsDialog(AppContext& app, QWidget* parent)
{
    NativeSettingsStorage storage;
    DesktopFileAssociation association(app.ui, QCoreApplication::applicationFilePath());
    OptionsForm form(app, storage, association, true, parent);
    return form.exec() == QDialog::Accepted;
}

// Unlike showOptionsDialog, this uses the caller's storage and tells the form that the association
// is not available.
void showOptionsOnFirstRun(AppContext& app, SettingsStorage& storage, QWidget* parent)
{
    if (!isFirstRunOfThisVersion(storage))
        return;
    DesktopFileAssociation association(app.ui, QCoreApplication::applicationFilePath());
    OptionsForm form(app, storage, association, false, parent);
    form.exec();
    // Marked after the dialog has closed and whatever its result, so Cancel counts as seen too. If
    // the program ends while the dialog is open, it comes up again at the next start.
    markFirstRunDone(storage);
}

} // namespace wq
