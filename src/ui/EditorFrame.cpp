/*
 * Builds the group box that shows and edits one waypoint, with all its controls, and fills it with
 * a record. The text boxes are known by number: makeBox() files each under its index in boxes_,
 * and the tab order, showRecord() and the editor rules all use the same numbers. The constructor
 * builds the inner frames first, since the symbol list, the start texts and the tab order need
 * finished controls. On its own the frame only displays; attachRules() adds the EditorBinding that
 * makes it an editor, and from then on showRecord() and validateUserInput() pass the work to the
 * rules.
 */
#include "ui/EditorFrame.h"

#include "context/Symbols.h"
#include "ui/ClickableLabel.h"
#include "ui/Colours.h"
#include "ui/EditorBinding.h"
#include "ui/ProductPicture.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace wq {

namespace {

// Twips at 96 dots per inch.
constexpr int kFrameWidth = 10650 / 15;
// 173 pixels. With the frame's 710, buildDescriptionPanel() gets a width of 710 - 173 - 24 = 513,
// which leaves 24 pixels free at the right.
constexpr int kDescriptionPanelLeft = 2595 / 15;

const QString kCoordinateToolTip =
    QStringLiteral("Select U-Unlock in the \"Geo Options\"  to edit this value");

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setFlat(false);
    return box;
}

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Puts widgets side by side in a holder of their own. The widget at stretchAt takes the spare
// width; with -1 an empty stretch at the end takes it and the widgets stay together at the left.
// The layout makes the holder their parent, whichever parent they were created with.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretchAt = -1)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QWidget* w : widgets)
        layout->addWidget(w, i++ == stretchAt ? 1 : 0);
    if (stretchAt < 0)
        layout->addStretch(1);
    return holder;
}

} // namespace

// All three colour groups are set alike, so a box keeps its colours when it is disabled or its
// window is inactive. The numbers have blue in the high byte: 0xFF00FF is magenta either way, but
// 0xC0FFFF is light yellow, not light cyan.
void paintBox(QWidget* box, qint32 background, qint32 text)
{
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colourFromBgr(background));
        palette.setColor(group, QPalette::Text, colourFromBgr(text));
    }
    box->setPalette(palette);
}

EditorFrame::EditorFrame(QWidget* parent) : QGroupBox(QStringLiteral("Waypoint  details"), parent)
{
    setObjectName(QStringLiteral("EditorFrame"));
    setFixedWidth(kFrameWidth);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setVerticalSpacing(4);
    grid->addWidget(buildMiscellaneousFrame(), 0, 0, 1, 2);
    grid->addWidget(buildGeoFrame(), 1, 0);
    grid->addWidget(buildAddressFrame(), 1, 1);
    grid->addWidget(buildPhoneFrame(), 2, 0);
    grid->addWidget(buildProximityFrame(), 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Row 3 holds nothing and takes the spare height, so the frames above keep their size when the
    // window grows.
    grid->setRowStretch(3, 1);
    // Made after the frames, as a sibling that overlaps them, and not added to the grid, so
    // showing it does not move the rows.
    buildDescriptionPanel();
    fillSymbolList();
    showStartTexts();
    setTabOrderInReadingOrder();
}

// Tab goes through the frames as they are read, top left to bottom right, and through each
// frame's controls the same way; the labels that act as buttons take their turn.
void EditorFrame::setTabOrderInReadingOrder()
{
    // Tab only: a click on them leaves the focus where it is, so the box being typed in is not
    // left, and not validated, by opening the description.
    for (ClickableLabel* label : {descriptionCaption_, picture_, fileName_})
        label->setFocusPolicy(Qt::TabFocus);
    // Tab leaves the description box instead of being typed into it.
    descriptionBox_->setTabChangesFocus(true);
    // The numbers are those given to makeBox(); 5 and 12 do not occur because no such box is made.
    // Hidden and disabled controls may stand in the chain, since Qt skips them: the description
    // box takes its turn only while its panel is open. A new control needs its place here.
    const QList<QWidget*> chain{
        boxes_[3], symbolList_, changeSymbol_, symbolLock_[0], symbolLock_[1],
        descriptionCaption_, insertCoordinates_, descriptionBox_, boxes_[4], linkFile_,
        boxes_[0], boxes_[1], boxes_[2], geoLock_[0], geoLock_[1], undo_,
        boxes_[6], boxes_[7], boxes_[8], boxes_[9], boxes_[10], boxes_[11],
        phones_[0], phones_[1], phones_[2], phones_[3], picture_,
        boxes_[13], boxes_[14], fileName_,
    };
    // Each step links one neighbouring pair, so the loop starts at the second entry.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Each number may be used once: a second box with the same index would replace the pointer to the
// first. The box starts as a child of this frame and moves to the inner frame when it is added to
// a layout there, so callers must place it.
QLineEdit* EditorFrame::makeBox(int index, const QString& toolTip)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("GPXDATA_%1").arg(index));
    box->setToolTip(toolTip);
    paintBox(box, kBoxBackground, kBoxText);
    boxes_[index] = box;
    return box;
}

QWidget* EditorFrame::buildMiscellaneousFrame()
{
    QGroupBox* misc = frame(QStringLiteral("Miscellaneous Options"), this);
    auto* grid = new QGridLayout(misc);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);

    // Two pairs of columns, label and field. The name, the description row and the link row span
    // the last three columns; the symbol row uses both pairs.
    grid->addWidget(label(QStringLiteral("Name"), misc), 0, 0);
    grid->addWidget(makeBox(3), 0, 1, 1, 3);

    symbolLabel_ = label(QStringLiteral("Symbol"), misc);
    // The symbol controls start disabled, in step with the "Disable" button that is checked
    // further down.
    symbolLabel_->setEnabled(false);
    symbolList_ = new QComboBox(misc);
    symbolList_->setObjectName(QStringLiteral("comboSymbolName"));
    symbolList_->setEnabled(false);
    symbolList_->setToolTip(QStringLiteral("These are the symbols that a StreetPilot C510 can display"));
    symbolList_->setMaxVisibleItems(20);
    changeSymbol_ = new QToolButton(misc);
    changeSymbol_->setObjectName(QStringLiteral("btnChangeSymbol"));
    changeSymbol_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    changeSymbol_->setToolTip(QStringLiteral("Update Waypoint Symbol"));
    changeSymbol_->setEnabled(false);
    grid->addWidget(symbolLabel_, 1, 0);
    grid->addWidget(row(misc, {symbolList_, changeSymbol_}, 0), 1, 1);

    // Radio buttons exclude each other among those with the same parent. row() moves both of these
    // into one holder, and the geo locks sit in a group box of their own, so neither pair disturbs
    // the other.
    symbolLock_[0] = new QRadioButton(misc);
    symbolLock_[1] = new QRadioButton(misc);
    symbolLock_[0]->setObjectName(QStringLiteral("SymLock_0"));
    symbolLock_[1]->setObjectName(QStringLiteral("SymLock_1"));
    symbolLock_[1]->setChecked(true);
    symbolEnableLabel_ = label(QStringLiteral("Enable "), misc);
    symbolDisableLabel_ = label(QStringLiteral("Disable"), misc);
    symbolDisableLabel_->setEnabled(false);
    grid->addWidget(row(misc, {label(QStringLiteral("Change symbol:"), misc), symbolLock_[0],
                               symbolEnableLabel_, symbolLock_[1], symbolDisableLabel_}),
                    1, 2, 1, 2);

    descriptionCaption_ = new ClickableLabel(QStringLiteral("Click to create"), misc);
    descriptionCaption_->setObjectName(QStringLiteral("lblDescEditInstructions"));
    descriptionCaption_->setToolTip(QStringLiteral("Click to open / close Description box."));
    descriptionCaption_->setCursor(Qt::PointingHandCursor);
    descriptionCaption_->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    insertCoordinates_ = new QPushButton(QStringLiteral("INS"), misc);
    insertCoordinates_->setObjectName(QStringLiteral("btnDefDesc"));
    insertCoordinates_->setToolTip(QStringLiteral("Inserts Longitude/Latitude & elevation in description."));
    insertCoordinates_->setFixedWidth(44);
    grid->addWidget(label(QStringLiteral("Description"), misc), 2, 0);
    grid->addWidget(row(misc, {descriptionCaption_, insertCoordinates_}), 2, 1, 1, 3);

    linkFile_ = new QToolButton(misc);
    linkFile_->setObjectName(QStringLiteral("btnGetLinkFile"));
    linkFile_->setText(QStringLiteral("..."));
    linkFile_->setToolTip(QStringLiteral("Select a file to use as a <LINK>"));
    tourGuide_ = label(QStringLiteral("TourGuide"), misc);
    tourGuide_->setObjectName(QStringLiteral("lblTourGuide"));
    // A label does not paint its Window colour by itself; without this the yellow set below would
    // not show.
    tourGuide_->setAutoFillBackground(true);
    QPalette tourGuidePalette = tourGuide_->palette();
    tourGuidePalette.setColor(QPalette::Window, colourFromBgr(kMissingLinkBackground));
    tourGuidePalette.setColor(QPalette::WindowText, Qt::red);
    tourGuide_->setPalette(tourGuidePalette);
    // Stays hidden until the rules show it through setTourGuideVisible().
    tourGuide_->hide();
    grid->addWidget(label(QStringLiteral("Link"), misc), 3, 0);
    // The button must stay a direct child of this row's holder: EditorBinding takes the button's
    // parent as the link row and opens the description panel below it.
    grid->addWidget(row(misc, {makeBox(4), linkFile_, tourGuide_}, 0), 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return misc;
}

QWidget* EditorFrame::buildGeoFrame()
{
    QGroupBox* geo = frame(QStringLiteral("Geo"), this);
    auto* grid = new QGridLayout(geo);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(label(QStringLiteral("Latitude"), geo), 0, 0);
    grid->addWidget(makeBox(0, kCoordinateToolTip), 0, 1);
    grid->addWidget(label(QStringLiteral("Longitude"), geo), 1, 0);
    grid->addWidget(makeBox(1, kCoordinateToolTip), 1, 1);
    elevationUnit_ = label(QStringLiteral("Metres"), geo);
    elevationUnit_->setObjectName(QStringLiteral("lblElevation"));
    grid->addWidget(label(QStringLiteral("Elevation"), geo), 2, 0);
    grid->addWidget(makeBox(2, kCoordinateToolTip), 2, 1);
    grid->addWidget(elevationUnit_, 2, 2);

    // A group box of its own, so that the two lock buttons form a separate exclusive pair.
    QGroupBox* options = frame(QStringLiteral("Geo options"), geo);
    auto* lockRow = new QHBoxLayout(options);
    lockRow->setContentsMargins(6, 2, 6, 2);
    geoLock_[0] = new QRadioButton(QStringLiteral("L"), options);
    geoLock_[1] = new QRadioButton(QStringLiteral("U"), options);
    geoLock_[0]->setObjectName(QStringLiteral("GeoLock_0"));
    geoLock_[1]->setObjectName(QStringLiteral("GeoLock_1"));
    lockLabel_ = label(QStringLiteral("Lock "), options);
    unlockLabel_ = label(QStringLiteral("Unlock "), options);
    lockRow->addWidget(geoLock_[0]);
    lockRow->addWidget(lockLabel_);
    lockRow->addWidget(geoLock_[1]);
    lockRow->addWidget(unlockLabel_);
    lockRow->addStretch(1);

    undo_ = new QPushButton(QStringLiteral("UNDO"), geo);
    undo_->setObjectName(QStringLiteral("btnUNDO"));
    undo_->setToolTip(QStringLiteral("Discard any changes made to this entry"));
    // Holds only until the rules are attached. EditorBinding then removes it in favour of a
    // shortcut of the whole window that works while the button is disabled.
    undo_->setShortcut(QKeySequence(Qt::Key_Escape));
    undo_->setEnabled(false);
    grid->addWidget(options, 3, 0, 1, 2);
    grid->addWidget(undo_, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    // Comes last because it uses the three boxes, both lock buttons and both labels, which must
    // exist by then.
    setCoordinatesLocked(true);
    return geo;
}

QWidget* EditorFrame::buildAddressFrame()
{
    QGroupBox* address = frame(QStringLiteral("Address"), this);
    auto* form = new QFormLayout(address);
    form->setContentsMargins(8, 4, 8, 6);
    form->setVerticalSpacing(4);
    // The street lines take the frame's whole width, under their label: the first shows the
    // start text before any document is open, which is wider than a box beside the label.
    form->addRow(label(QStringLiteral("Street Address"), address));
    // Added without a label, a box spans both columns of the form. The numbers start at 6 for the
    // first street line and run on to 11 for the post code.
    form->addRow(makeBox(6));
    form->addRow(makeBox(7));
    form->addRow(QStringLiteral("City"), makeBox(8));
    form->addRow(QStringLiteral("State"), makeBox(9));
    form->addRow(QStringLiteral("Country"), makeBox(10));
    form->addRow(QStringLiteral("Post Code"), makeBox(11));
    return address;
}

QWidget* EditorFrame::buildPhoneFrame()
{
    QGroupBox* phone = frame(QStringLiteral("Phone number fields"), this);
    auto* grid = new QGridLayout(phone);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    const QStringList captions{QStringLiteral("Phone 1"), QStringLiteral("Phone 2"),
                               QStringLiteral("Fax"), QStringLiteral("Email")};
    // Read with the same index as the captions, in the order in which showRecord() fills the
    // boxes, so the lists and that order must change together. Box 1, for example, is labelled
    // "Phone 2", while its tool tip gives the prefix "Phone2".
    const QStringList prefixes{QStringLiteral("Phone"), QStringLiteral("Phone2"),
                               QStringLiteral("Fax"), QStringLiteral("Email")};
    for (int i = 0; i < kPhoneBoxCount; ++i) {
        auto* box = new QLineEdit(phone);
        box->setObjectName(QStringLiteral("txtPhoneNumber_%1").arg(i));
        box->setToolTip(QStringLiteral("The unit will prefix this with \"") + prefixes[i]
                        + QStringLiteral("\""));
        phones_[i] = box;
        grid->addWidget(label(captions[i], phone), i, 0);
        grid->addWidget(box, i, 1);
    }
    picture_ = new ClickableLabel(phone);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setPixmap(productPicture(64));
    picture_->setCursor(Qt::PointingHandCursor);
    // Spans four rows, one for each phone box, so the picture is centred beside them.
    grid->addWidget(picture_, 0, 2, 4, 1, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);
    return phone;
}

QWidget* EditorFrame::buildProximityFrame()
{
    QGroupBox* proximity = frame(QStringLiteral("Proximity Alert"), this);
    auto* grid = new QGridLayout(proximity);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    proximityUnit_ = label(QStringLiteral("Metres"), proximity);
    proximityUnit_->setObjectName(QStringLiteral("lblProximity"));
    grid->addWidget(label(QStringLiteral("Proximity"), proximity), 0, 0);
    grid->addWidget(makeBox(13, QStringLiteral("Units are supposedly set by POI Loader - but are "
                                               "actually always Metres!!")),
                    0, 1);
    grid->addWidget(proximityUnit_, 0, 2);

    // The text is only a filler: the label is hidden here, and setTimeLabel() sets caption and
    // visibility together.
    timeLabel_ = label(QStringLiteral(" (99999 seconds) "), proximity);
    timeLabel_->setObjectName(QStringLiteral("lblTime_0"));
    timeLabel_->setToolTip(QStringLiteral("Computed from distance and speed"));
    timeLabel_->hide();
    grid->addWidget(label(QStringLiteral("(@Speed)"), proximity), 1, 0);
    grid->addWidget(makeBox(14, QStringLiteral("Units are set by POI Loader")), 1, 1);
    grid->addWidget(timeLabel_, 1, 2);

    unitHint_ = label(QStringLiteral("Select Meters and kph in POI Loader"), proximity);
    unitHint_->setObjectName(QStringLiteral("UnitLabel2"));
    grid->addWidget(unitHint_, 2, 0, 1, 3);

    fileName_ = new ClickableLabel(proximity);
    fileName_->setObjectName(QStringLiteral("lblFileName"));
    fileName_->setWordWrap(true);
    // Leaves room for two wrapped lines and 6 pixels more; with a font 16 pixels high that is 2 *
    // 16 + 6 = 38.
    fileName_->setMinimumHeight(2 * fontMetrics().height() + 6);
    fileName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this Qt guesses the format, and a file name with tag-like parts could be shown as
    // rich text.
    fileName_->setTextFormat(Qt::PlainText);
    fileName_->hide();
    grid->addWidget(fileName_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return proximity;
}

// The panel floats over the frame: it has a parent but no place in the grid, so its geometry is
// set by hand. Its own layout only arranges the two captions and the text box inside it.
void EditorFrame::buildDescriptionPanel()
{
    descriptionPanel_ = new QFrame(this);
    descriptionPanel_->setObjectName(QStringLiteral("FrameEnterDescription"));
    // Without a filled background the controls underneath would show through around the text box.
    descriptionPanel_->setAutoFillBackground(true);
    QPalette dark = descriptionPanel_->palette();
    dark.setColor(QPalette::Window, colourFromBgr(kDescriptionPanel));
    dark.setColor(QPalette::WindowText, Qt::white);
    descriptionPanel_->setPalette(dark);
    auto* layout = new QVBoxLayout(descriptionPanel_);
    auto* maker = label(QStringLiteral("GARMIN"), descriptionPanel_);
    auto* model = label(QStringLiteral("STREETPILOT C510"), descriptionPanel_);
    maker->setAlignment(Qt::AlignCenter);
    model->setAlignment(Qt::AlignCenter);
    descriptionBox_ = new QTextEdit(descriptionPanel_);
    descriptionBox_->setObjectName(QStringLiteral("txtDescriptionBox"));
    // Pasted text loses its formatting, as a description is read back as plain text.
    descriptionBox_->setAcceptRichText(false);
    layout->addWidget(maker);
    layout->addWidget(descriptionBox_, 1);
    layout->addWidget(model);
    // Top and height are start values that setDescriptionFrameGeometry() replaces; left edge and
    // width last, since that method keeps them.
    descriptionPanel_->setGeometry(kDescriptionPanelLeft, 120, kFrameWidth - kDescriptionPanelLeft - 24, 300);
    descriptionPanel_->hide();
}

// The position in symbolNames() becomes the index in the list, which setSymbolIndex() relies on.
// If the default symbol were not in the list, setCurrentText() would change nothing and the first
// entry would stay selected.
void EditorFrame::fillSymbolList()
{
    symbolList_->addItems(symbolNames());
    symbolList_->setCurrentText(kDefaultSymbol);
}

// Uses the name box and the first street line as a notice until a record is shown. No rules are
// attached at this point, so these texts do not count as edits.
void EditorFrame::showStartTexts()
{
    boxes_[3]->setText(QStringLiteral("NO WAYPOINTS CURRENTLY DEFINED"));
    boxes_[6]->setText(QStringLiteral("To begin -  Please use \"File | New\" or \"File | Open\""));
    // setText() leaves the caret at the end, which would scroll the start of this long text out of
    // sight.
    boxes_[6]->setCursorPosition(0);
}

// Gives null for a number out of range, so callers can try a number and test the result, as
// EditorBinding does.
QLineEdit* EditorFrame::box(int index) const
{
    if (index < 0 || index >= kBoxCount)
        return nullptr;
    return boxes_[index];
}

// Unlike box(), this expects a valid index, from 0 to kPhoneBoxCount - 1.
QLineEdit* EditorFrame::phoneBox(int index) const
{
    return phones_.at(index);
}

// Later calls do nothing, and the application context and tree of the first call stay in use. The
// binding is created as a child of this frame, which therefore deletes it.
void EditorFrame::attachRules(AppContext& app, QWidget* tree)
{
    if (!rules_)
        rules_ = new EditorBinding(app, *this, tree);
}

// Without rules the frame only displays, so there is nothing to validate and the call does
// nothing.
void EditorFrame::validateUserInput()
{
    if (rules_)
        rules_->rules().validateUserInput();
}

// With rules attached, r is not used: show() is called without it and the rules fill the controls
// themselves. The rest serves a frame without rules and writes straight into the controls.
void EditorFrame::showRecord(const WaypointRecord& r)
{
    if (rules_) {
        rules_->rules().show();
        return;
    }
    // Pairs of box number and text. The array size must match the list: with fewer pairs than 13
    // the remaining ones would be {0, ""} and blank the latitude box.
    const std::array<std::pair<int, QString>, 13> texts{{
        {0, variantText(r.Latitude)}, {1, variantText(r.Longitude)}, {2, variantText(r.Elevation)},
        {3, r.Name}, {4, r.Link}, {6, r.StreetAddress1}, {7, r.StreetAddress2}, {8, r.City},
        {9, r.State}, {10, r.Country}, {11, r.PostalCode}, {13, variantText(r.Proximity)},
        {14, variantText(r.Speed)},
    }};
    for (const auto& [index, text] : texts) {
        boxes_[index]->setText(text);
        // Shows the start of a long text, not its end.
        boxes_[index]->setCursorPosition(0);
    }
    // A link is often longer than its box, so the tool tip gives it in full.
    boxes_[4]->setToolTip(r.Link);
    // The same order as the captions in buildPhoneFrame(), since both go by the box index.
    const std::array<const QString*, kPhoneBoxCount> phones{&r.Phone, &r.Phone2, &r.Fax, &r.Email};
    for (int i = 0; i < kPhoneBoxCount; ++i)
        phones_[i]->setText(*phones[i]);
    descriptionBox_->setPlainText(r.Description);
    descriptionCaption_->setText(r.Description.isEmpty() ? QStringLiteral("Click to create")
                                                         : QStringLiteral("Click to edit"));
    // Apart from spaces around it, the name must match to the letter: if the list has "Airport",
    // then " Airport " finds it and "airport" does not. A symbol that is not found selects the
    // first entry, so the list then shows another symbol than the record holds.
    const int symbol = symbolList_->findText(r.Symbol.trimmed(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    symbolList_->setCurrentIndex(symbol < 0 ? 0 : symbol);
}

// True checks button 0 ("L") and makes boxes 0 to 2 read-only; false checks button 1 ("U") and
// opens them. Read-only boxes, unlike disabled ones, still let their text be selected and copied.
// setChecked() emits no clicked signal, so the rules' handler for the locks is not run from here.
void EditorFrame::setCoordinatesLocked(bool locked)
{
    geoLock_[locked ? 0 : 1]->setChecked(true);
    for (int i = 0; i <= 2; ++i)
        boxes_[i]->setReadOnly(locked);
    lockLabel_->setEnabled(locked);
    unlockLabel_->setEnabled(!locked);
}

// Reads the colour back from the box, so no separate copy has to be kept in step. The active group
// is enough because paintBox() sets all groups alike, and the conversion loses nothing: 0xC0FFFF
// becomes red 255, green 255, blue 192 and then 0xC0FFFF again.
qint32 EditorFrame::linkBackground() const
{
    return bgrFromColour(boxes_[4]->palette().color(QPalette::Active, QPalette::Base));
}

qint32 EditorFrame::linkTextColour() const
{
    return bgrFromColour(boxes_[4]->palette().color(QPalette::Active, QPalette::Text));
}

// Replaces the colours that makeBox() gave the link box; the other boxes keep theirs.
void EditorFrame::setLinkColours(qint32 background, qint32 text)
{
    paintBox(boxes_[4], background, text);
}

} // namespace wq
