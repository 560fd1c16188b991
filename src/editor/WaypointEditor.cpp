/*
 * Carries the waypoint being edited between CurrentWaypoint and the editor's widgets. show fills
 * the widgets from the record; the validate methods read them back, apply the field rules, store
 * the result in the record and write what was stored into the widget again. Fields therefore
 * change in CurrentWaypoint at once, and validateUserInput and renames then hand the record to
 * CommitWaypoint. The methods share the document state, settings, store and view through the
 * AppContext, and keep two flags of their own: whether the description frame is open, and whether
 * the coordinate block may still be inserted.
 */
#include "editor/WaypointEditor.h"

#include "context/WaypointOperations.h"
#include "text/CoordinateRange.h"
#include "text/NumberText.h"

#include <cmath>

namespace wq {

namespace {

// The description frame slides open below this top, in steps of 45 twips up to 5415.
constexpr int kDescriptionTopTwips = 1980;
constexpr int kDescriptionStepTwips = 45;
constexpr int kDescriptionFullTwips = 5415;

// The order in which a commit validates the boxes.
constexpr int kCommitOrder[] = {0, 1, 3, 6, 7, 8, 9, 10, 11, 13, 14, 2, 4};

// Pairs of a shown text and its pattern, with '|' between all parts, so a new file type needs both
// halves.
const QString kLinkDialogFilter = QStringLiteral(
    "JPG files (*.jpg)|*.jpg|JPEG files (*.jpeg)|*.jpeg|Bitmap files (*.bmp)|*.bmp|"
    "MP3 files (*.mp3)|*.mp3|WAV files (*.wav)|*.wav|All files (*.*)|*.*");

// Returns a reference into the record, so assigning to the result changes the waypoint. Any box
// outside 6 to 10 lands on PostalCode; callers must pass address boxes only.
QString& addressField(WaypointRecord& w, int box)
{
    switch (box) {
    case 6: return w.StreetAddress1;
    case 7: return w.StreetAddress2;
    case 8: return w.City;
    case 9: return w.State;
    case 10: return w.Country;
    default: return w.PostalCode;
    }
}

// Works like addressField: the result refers into the record, and any index other than 0 to 2
// means Email.
QString& phoneField(WaypointRecord& w, int phone)
{
    switch (phone) {
    case 0: return w.Phone;
    case 1: return w.Phone2;
    case 2: return w.Fax;
    default: return w.Email;
    }
}

bool isAddressBox(int box)
{
    return box >= Box::Street1 && box <= Box::PostalCode;
}

// The names are fetched once, at the first call. The comparison heeds letter case, and the -1 that
// indexOf gives for no match becomes 0.
int symbolIndexOf(const QString& symbol)
{
    static const QStringList names = symbolNames();
    // An unknown symbol leaves the list on its first entry; the stored symbol stays as it is.
    return std::max<qsizetype>(0, names.indexOf(trimBlanks(symbol)));
}

} // namespace

WaypointEditor::WaypointEditor(AppContext& app, EditorWidgets& widgets)
    : app_(app), widgets_(widgets)
{
}

// Replaces whatever the widgets hold with the record's values, so texts not yet validated are
// lost. The record itself is not changed, and the description frame stays open or closed as it
// was.
void WaypointEditor::show()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    widgets_.setSymbolIndex(symbolIndexOf(w.Symbol));
    widgets_.setDescriptionCaption(descriptionCaption(descriptionOpen_, w.Description));
    showNumberBoxes();
    showTimeAtSpeed();
    widgets_.setBoxText(Box::Name, w.Name);
    widgets_.setDescriptionText(w.Description);
    showLink();
    for (int box = Box::Street1; box <= Box::PostalCode; ++box)
        widgets_.setBoxText(box, addressField(w, box));
    widgets_.setBoxText(Box::Speed, variantText(w.Speed));
    for (int phone = 0; phone < Box::PhoneCount; ++phone)
        widgets_.setPhoneText(phone, phoneField(w, phone));
    app_.view.updateStatus();
    // Each showing allows one coordinate block again; insertCoordinateBlock takes the permission
    // away.
    coordinateBlockAllowed_ = true;
    enable(EditorControl::InsertCoordinates, true);
    // Kept at the end, since a boxChanged call arriving while the boxes are being filled would
    // switch Undo on.
    enable(EditorControl::Undo, false);
}

// Coordinates appear as stored, while elevation and proximity are converted from metres to the
// current unit. The labels are set in the same pass, so that numbers and units agree.
void WaypointEditor::showNumberBoxes()
{
    const WaypointRecord& w = app_.CurrentWaypoint;
    widgets_.setBoxText(Box::Latitude, variantText(w.Latitude));
    widgets_.setBoxText(Box::Longitude, variantText(w.Longitude));
    widgets_.setUnitLabels(unitLabels(metric()));
    widgets_.setBoxText(Box::Elevation, elevationForDisplay(w.Elevation, metric(), decimalSymbol()));
    widgets_.setBoxText(Box::Proximity, proximityForDisplay(w.Proximity, metric(), decimalSymbol()));
}

// Whether the target exists is looked up on disk at each call, so the colour tells the state at
// the time of showing.
void WaypointEditor::showLink()
{
    const WaypointRecord& w = app_.CurrentWaypoint;
    widgets_.setBoxText(Box::Link, w.Link);
    widgets_.setLinkToolTip(w.Link);
    markLink(linkTargetExists(w.Link));
    widgets_.setTourGuideVisible(IsTourGuideLink(w));
}

// A missing link is light yellow; the status timer then blinks its text.
void WaypointEditor::markLink(bool exists)
{
    widgets_.setLinkColours(exists ? kColourLightGrey : kColourLightYellow, kColourMagenta);
}

// Returns whether the box may take the key. The document counts as changed from here on even if
// the key is then refused.
bool WaypointEditor::keyPress(int box, int key)
{
    app_.document.Changed = true;
    if (isEditingKey(key))
        return true;
    if (key == KeyCode::Enter) {
        // Validation runs before the focus moves, so the box already shows its stored value when
        // the user leaves it. The result is not used: the focus moves on even after a refusal.
        validateBox(box);
        if (const std::optional<FocusTarget> next = focusAfterEnter(box))
            widgets_.moveFocus(*next);
    }
    if (boxAcceptsKey(box, key, decimalSymbol()))
        return true;
    app_.ui.beep();
    return false;
}

// Reacts to the text changing, but leaves the record alone; the new text reaches it when the box
// is validated.
void WaypointEditor::boxChanged()
{
    app_.view.updateStatus();
    enable(EditorControl::Undo, true);
}

// The link loses its warning colour while it is being edited, and validateLink sets it anew.
// Latitude, longitude and elevation are selected whole, so that typing replaces the old number.
void WaypointEditor::boxGotFocus(int box)
{
    if (box == Box::Link)
        markLink(true);
    else if (box <= Box::Elevation)
        widgets_.selectWholeBoxText(box);
}

// True means that the text was refused and the box put back to the stored value. Only the
// coordinates and the name can give that; the other boxes are corrected or keep their old value
// and return false.
bool WaypointEditor::validateBox(int box)
{
    // Without a current waypoint there is nothing to validate into.
    if (!hasCurrentWaypoint(app_))
        return false;
    switch (box) {
    case Box::Latitude:
    case Box::Longitude:
        return validateCoordinate(box);
    case Box::Elevation:
        validateElevation();
        return false;
    case Box::Name:
        return validateName();
    case Box::Link:
        validateLink();
        return false;
    case Box::Proximity:
        validateProximity();
        return false;
    case Box::Speed:
        validateSpeed();
        return false;
    default:
        break;
    }
    // Address boxes take any text and merely lose the blanks around it. Numbers with no box behind
    // them, such as 5 and 12, fall through without effect.
    if (isAddressBox(box)) {
        QString& field = addressField(app_.CurrentWaypoint, box);
        field = trimBlanks(widgets_.boxText(box));
        widgets_.setBoxText(box, field);
    }
    return false;
}

// The box ends up showing the stored field either way: the newly formatted value, or the previous
// one after a refusal. A latitude typed as 91 brings the message and then the old latitude back.
// Text that is no number gets the same message.
bool WaypointEditor::validateCoordinate(int box)
{
    const bool latitude = box == Box::Latitude;
    const std::optional<double> value = parseLocaleNumber(widgets_.boxText(box), decimalSymbol());
    // The value is read only if there is one, because && stops at an empty optional.
    const bool inRange = value && (latitude ? latitudeInRange(*value) : longitudeInRange(*value));
    QVariant& field = latitude ? app_.CurrentWaypoint.Latitude : app_.CurrentWaypoint.Longitude;
    if (inRange) {
        field = formatCoordinate(*value, decimalSymbol());
    } else {
        app_.ui.message(MessageIcon::Critical, latitude
                            ? QStringLiteral("Latitude out of range +/- 90.0}")
                            : QStringLiteral("Longitude out of range +/- 179.999999}"));
    }
    widgets_.setBoxText(box, variantText(field));
    return !inRange;
}

// Puts the numbers through the boxes, so that they meet the same range checks, messages and
// formatting as coordinates typed by hand. One of the pair can be refused while the other is
// stored.
void WaypointEditor::typeCoordinates(double latitude, double longitude)
{
    if (!hasCurrentWaypoint(app_))
        return;
    app_.document.Changed = true;
    widgets_.setBoxText(Box::Latitude, formatCoordinate(latitude, decimalSymbol()));
    widgets_.setBoxText(Box::Longitude, formatCoordinate(longitude, decimalSymbol()));
    validateCoordinate(Box::Latitude);
    validateCoordinate(Box::Longitude);
    boxChanged();
}

void WaypointEditor::validateElevation()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    // An emptied box means 0, whereas text that cannot be read leaves the stored elevation as it
    // was and is overwritten below.
    if (trimBlanks(widgets_.boxText(Box::Elevation)).isEmpty())
        widgets_.setBoxText(Box::Elevation, formatElevation(0, decimalSymbol()));
    // Feet are turned into metres before storing: 328.084 ft becomes about 100 m. The display line
    // below does the reverse from the stored text.
    if (const std::optional<double> value = parseLocaleNumber(widgets_.boxText(Box::Elevation), decimalSymbol()))
        w.Elevation = formatElevation(metric() ? *value : *value / kFeetPerMetre, decimalSymbol());
    widgets_.setBoxText(Box::Elevation, elevationForDisplay(w.Elevation, metric(), decimalSymbol()));
}

// Follows the same steps as validateElevation, then refreshes what depends on the distance.
void WaypointEditor::validateProximity()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    if (trimBlanks(widgets_.boxText(Box::Proximity)).isEmpty())
        widgets_.setBoxText(Box::Proximity, formatProximity(0, decimalSymbol()));
    if (const std::optional<double> value = parseLocaleNumber(widgets_.boxText(Box::Proximity), decimalSymbol()))
        w.Proximity = formatProximity(metric() ? *value : *value / kFeetPerMetre, decimalSymbol());
    widgets_.setBoxText(Box::Proximity, proximityForDisplay(w.Proximity, metric(), decimalSymbol()));
    // Must come after the record is updated, because the label is worked out from the record and
    // not from the box.
    showTimeAtSpeed();
    const double metres = storedNumber(w.Proximity, decimalSymbol());
    // The limits are in metres whatever the unit shown, so 30 ft, about 9.1 m, brings the message.
    // Exactly 10 and 16384 pass, and 0 stands for no proximity. The value is already stored and
    // stays, whatever the user does with the message.
    if (metres != 0 && (metres < 10 || metres > 16384)) {
        app_.ui.message(MessageIcon::Question,
                        QStringLiteral("Are you sure that the Proximity distance you entered is correct?\r\n"
                                       "It seems to be outside normal limits-but it may work on your "
                                       "intended target device."));
    }
}

void WaypointEditor::validateSpeed()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    const QString text = widgets_.boxText(Box::Speed);
    // An unchanged text skips the whole block. A proximity set back to 0 thus stays 0 until the
    // speed itself is edited.
    if (text != variantText(w.Speed)) {
        const double typed = leadingNumber(text);
        // A reading that is not finite is stored as 0.
        w.Speed = formatSpeed(std::isfinite(typed) ? typed : 0, decimalSymbol());
        const double speed = storedNumber(w.Speed, decimalSymbol());
        // A missing proximity is filled in from the new speed, one already given is kept: 50 kph
        // typed with no distance stores 500 m. The proximity box is rewritten too, since a later
        // validation reads its text back.
        if (speed != 0 && storedNumber(w.Proximity, decimalSymbol()) == 0) {
            w.Proximity = defaultProximity(speed, metric(), decimalSymbol());
            widgets_.setBoxText(Box::Proximity, proximityForDisplay(w.Proximity, metric(), decimalSymbol()));
        }
    }
    widgets_.setBoxText(Box::Speed, variantText(w.Speed));
    showTimeAtSpeed();
}

bool WaypointEditor::validateName()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    QString key = trimBlanks(widgets_.boxText(Box::Name));
    // This must come before the store is searched, where the waypoint would be found under its own
    // name and refused as a duplicate.
    if (key == w.Name) {
        widgets_.setBoxText(Box::Name, key);
        return false;
    }
    if (key.isEmpty()) {
        app_.ui.message(MessageIcon::Critical, QStringLiteral("Invalid Waypoint Name - can't be blank"));
        // The old name returns to the box, so a refused name leaves record, store and tree
        // untouched.
        widgets_.setBoxText(Box::Name, w.Name);
        return true;
    }
    key = markNumericName(key, decimalSymbol());
    // The store's keys ignore letter case, so a change of case alone is refused here too.
    if (app_.store.contains(key)) {
        app_.ui.message(MessageIcon::Critical, QStringLiteral("Sorry - a waypoint called \"") + key
                                                   + QStringLiteral("\" already exists"));
        widgets_.setBoxText(Box::Name, w.Name);
        return true;
    }
    renameTo(key);
    return false;
}

// Expects a name already checked by validateName: not empty and not in the store.
void WaypointEditor::renameTo(const QString& newName)
{
    WaypointRecord& w = app_.CurrentWaypoint;
    // The node is found by its old name, so this has to run before the commit gives the record the
    // new one.
    app_.view.renameTreeNode(w.Name, newName);
    w.NodeColour = kColourRed;
    // Remembered before the flag is set, as the count below may rise only for a waypoint that was
    // not selected yet.
    const bool wasSelected = w.Selected;
    w.Selected = true;
    // Colour and selection are set above so that the committed record includes them.
    CommitWaypoint(app_, w, newName);
    // A renamed waypoint is selected for output: its node and the count follow the record.
    if (!wasSelected) {
        DocumentState& doc = app_.document;
        // With 4 of 5 waypoints selected, renaming the fifth makes the count 5 and ticks the root
        // as well. The node is addressed by its new name, which it has had since renameTreeNode.
        ++doc.SelectedCount;
        app_.view.setNodeChecked(newName, true);
        app_.view.setRootChecked(doc.SelectedCount == doc.WaypointCount);
        app_.view.updateStatus();
    }
    widgets_.setBoxText(Box::Name, w.Name);
}

// Takes its text from the box, so chooseLinkFile puts the chosen path there first. A blank text
// clears the stored link and is not marked as missing.
void WaypointEditor::validateLink()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    const QString typed = widgets_.boxText(Box::Link);
    w.Link = linkFromTyped(typed);
    if (trimBlanks(typed).isEmpty()) {
        widgets_.setLinkToolTip(QString());
        markLink(true);
    } else {
        widgets_.setBoxText(Box::Link, w.Link);
        widgets_.setLinkToolTip(w.Link);
        markLink(linkTargetExists(w.Link));
    }
    widgets_.setTourGuideVisible(IsTourGuideLink(w));
}

// Brings the record up to date with all widgets, then commits it. Refusals do not stop it: a bad
// coordinate or name has been put back to its stored value by then, and the commit goes ahead with
// that.
void WaypointEditor::validateUserInput()
{
    if (!hasCurrentWaypoint(app_))
        return;
    // Proximity (13) comes before Speed (14) for a reason: validateSpeed fills in a default when
    // the record has no distance, and would overwrite one that was typed but not yet stored.
    for (int box : kCommitOrder)
        validateBox(box);
    for (int phone = 0; phone < Box::PhoneCount; ++phone)
        validatePhone(phone);
    validateDescription();
    // Needed even if a rename has just committed, because the boxes after Name, the phones and the
    // description were validated later than that.
    CommitWaypoint(app_, app_.CurrentWaypoint);
}

// Works from the stored proximity and speed, so callers update the record first. When there is no
// caption the label gets an empty text and is hidden.
void WaypointEditor::showTimeAtSpeed()
{
    const WaypointRecord& w = app_.CurrentWaypoint;
    const std::optional<QString> caption =
        timeAtSpeedCaption(storedNumber(w.Proximity, decimalSymbol()),
                           storedNumber(w.Speed, decimalSymbol()), metric(), decimalSymbol());
    widgets_.setTimeLabel(caption.value_or(QString()), caption.has_value());
}

void WaypointEditor::validateDescription()
{
    WaypointRecord& w = app_.CurrentWaypoint;
    const QString text = widgets_.descriptionText();
    // Leaving early keeps a mere visit to the description from marking the document as changed.
    if (text == w.Description)
        return;
    app_.document.Changed = true;
    w.Description = cutDescription(text);
    // The widget gets the trimmed and shortened text back, so that the user sees what was kept and
    // the next comparison finds no difference.
    widgets_.setDescriptionText(w.Description);
    app_.view.updateStatus();
}

void WaypointEditor::toggleDescriptionFrame()
{
    app_.document.Changed = true;
    enable(EditorControl::Undo, true);
    if (descriptionOpen_)
        closeDescriptionFrame();
    else
        openDescriptionFrame();
}

void WaypointEditor::openDescriptionFrame()
{
    // Set before the animation starts, so that calls arriving during processEvents already find
    // the frame open.
    descriptionOpen_ = true;
    widgets_.setDescriptionFrameVisible(true);
    widgets_.setDescriptionCaption(descriptionCaption(true, app_.CurrentWaypoint.Description));
    widgets_.setDescriptionFrameGeometry(kDescriptionTopTwips, 0);
    // As 5415 is no multiple of 45, the heights run 0, 45, 90 up to 5400, in 121 steps counting
    // the 0.
    for (int height = 0; height <= kDescriptionFullTwips; height += kDescriptionStepTwips) {
        widgets_.setDescriptionFrameGeometry(kDescriptionTopTwips, height);
        app_.ui.processEvents();
    }
}

void WaypointEditor::closeDescriptionFrame()
{
    widgets_.setDescriptionFrameGeometry(kDescriptionTopTwips, 0);
    // Runs from 5415 down to 15, and hiding the frame afterwards removes the rest.
    for (int height = kDescriptionFullTwips; height >= 0; height -= kDescriptionStepTwips) {
        widgets_.setDescriptionFrameGeometry(kDescriptionTopTwips, height);
        app_.ui.processEvents();
    }
    widgets_.setDescriptionFrameVisible(false);
    descriptionOpen_ = false;
    // The wording follows the record, not the widget: a first description must have been validated
    // by now for the caption to offer editing instead of creating.
    widgets_.setDescriptionCaption(descriptionCaption(false, app_.CurrentWaypoint.Description));
}

// Works once per showing of a waypoint; further calls return at once until show allows it again.
void WaypointEditor::insertCoordinateBlock()
{
    if (!coordinateBlockAllowed_)
        return;
    WaypointRecord& w = app_.CurrentWaypoint;
    // A 0 in either coordinate counts as not filled in. The elevation is not checked, though the
    // message mentions it.
    if (storedNumber(w.Latitude, decimalSymbol()) == 0 || storedNumber(w.Longitude, decimalSymbol()) == 0) {
        app_.ui.message(MessageIcon::None,
                        QStringLiteral("This button adds Longitude / Latitude /Elevation\r\n"
                                       "information to the Description\r\n\r\n"
                                       "Please fill that information in first!"));
        return;
    }
    if (!descriptionOpen_)
        openDescriptionFrame();
    // The block is added to the widget's text, which may hold typing that has not reached the
    // record yet; starting from w.Description would drop it.
    const QString text = widgets_.descriptionText() + coordinateBlock(w, decimalSymbol());
    widgets_.setDescriptionText(text);
    // Stored directly, without waiting for validateDescription.
    w.Description = text;
    app_.document.Changed = true;
    coordinateBlockAllowed_ = false;
    enable(EditorControl::InsertCoordinates, false);
    enable(EditorControl::Undo, true);
}

void WaypointEditor::chooseLinkFile()
{
    app_.document.Changed = true;
    enable(EditorControl::Undo, true);
    OpenDialogRequest request;
    request.kind = FileKind::LinkTarget;
    request.title = QStringLiteral("Select an existing file to use as link");
    request.filter = kLinkDialogFilter;
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("jpg");
    // Starts from the text in the box, which may be newer than the stored link, brought into the
    // form a link is stored in.
    request.fileName = linkFromTyped(widgets_.boxText(Box::Link));
    // A name the dialog cannot start with is cleared before it is shown.
    if (!usableDialogFileName(request.fileName))
        request.fileName.clear();
    const std::optional<OpenDialogResult> chosen = app_.ui.askOpenFile(request);
    if (!chosen || chosen->path.isEmpty())
        return;
    // The path goes through the box so that validateLink treats it like typed text and sets
    // colour, tooltip and tour guide mark along with the link.
    widgets_.setBoxText(Box::Link, chosen->path);
    validateLink();
}

// Phone boxes filter nothing, so every key is kept. Enter stores the text first and then moves on,
// from the fourth box (index 3) to the tree.
bool WaypointEditor::phoneKeyPress(int phone, int key)
{
    app_.document.Changed = true;
    if (key == KeyCode::Enter) {
        validatePhone(phone);
        widgets_.moveFocus(focusAfterPhoneEnter(phone));
    }
    return true;
}

void WaypointEditor::validatePhone(int phone)
{
    QString& field = phoneField(app_.CurrentWaypoint, phone);
    field = trimBlanks(widgets_.phoneText(phone));
    widgets_.setPhoneText(phone, field);
}

void WaypointEditor::undo()
{
    if (!app_.document.Loaded)
        return;
    // No by default, so that a stray Enter after Esc keeps the edits.
    const Answer answer = app_.ui.showMessage(Message{kProductCaption, MessageIcon::Question, MessageButtons::YesNo,
                                                      QStringLiteral("Discard any changes to this entry?"),
                                                      Answer::No});
    // Calling show here would not bring the old values back, since validated fields have already
    // been changed in CurrentWaypoint.
    if (answer == Answer::Yes)
        ShowCurrentWaypoint(app_);
}

// This is where an unknown stored symbol, which showing leaves alone, gives way to the one picked
// in the list. The record changes here, and the commit comes later.
void WaypointEditor::chooseSymbol()
{
    app_.document.Changed = true;
    app_.CurrentWaypoint.Symbol = widgets_.symbolText();
    enable(EditorControl::Undo, true);
}

// Index 0 unlocks the symbol controls and any other value locks them. With CurrentIndex at 0 the
// click has no effect, not even on the focus.
void WaypointEditor::symbolLockClicked(int index)
{
    if (app_.document.CurrentIndex == 0)
        return;
    if (index == 0)
        enableSymbolEditing();
    else
        disableSymbolEditing();
    widgets_.moveFocus(FocusTarget{FocusTarget::Kind::LinkButton, 0});
}

void WaypointEditor::enableSymbolEditing()
{
    if (app_.settings.ForceSymbolToInformation) {
        // Only the settings in memory: the stored value changes when the options are confirmed.
        app_.settings.ForceSymbolToInformation = false;
        app_.ui.message(MessageIcon::Information,
                        QStringLiteral("The 'Force symbol to Information' option has been turned off\r\n"
                                       "temporarily to ensure consistent behaviour.\r\n\r\n"
                                       "Press F2 to go to the Option Menu, if  you wish to re-enable it"));
    }
    // The two labels are kept opposite to each other, and the other three controls follow the
    // lock. disableSymbolEditing sets the same five the other way round, so a control added to one
    // belongs in both.
    enable(EditorControl::EnableSymbolLabel, true);
    enable(EditorControl::DisableSymbolLabel, false);
    enable(EditorControl::SymbolLabel, true);
    enable(EditorControl::SymbolList, true);
    enable(EditorControl::ChangeSymbol, true);
    // The controls are switched before this return, so unlocking works whether or not the warning
    // still has to be shown.
    if (app_.document.SymbolWarningShown)
        return;
    app_.ui.message(
        MessageIcon::Warning,
        QStringLiteral("The symbol selected here will only be used when the GPX file is loaded as a FAVOURITE\r\n\r\n"
                       "When loaded using POI Loader, the symbol displayed on the map is derived from an associated\r\n"
                       "bitmap file and NOT from this setting.\r\n\r\n"
                       "However, some symbol settings instruct POI Loader to produce slightly different output files,\r\n"
                       "therefore, you are cautioned against changing it.\r\n"));
    app_.document.SymbolWarningShown = true;
}

void WaypointEditor::disableSymbolEditing()
{
    enable(EditorControl::EnableSymbolLabel, false);
    enable(EditorControl::DisableSymbolLabel, true);
    enable(EditorControl::SymbolLabel, false);
    enable(EditorControl::SymbolList, false);
    enable(EditorControl::ChangeSymbol, false);
}

// Here index 1 unlocks, whereas symbolLockClicked unlocks on 0.
void WaypointEditor::geoLockClicked(int index)
{
    const bool unlock = index == 1;
    widgets_.setCoordinatesEditable(unlock);
    // After unlocking, the focus goes to the latitude, ready for typing; after locking it goes to
    // the name, away from boxes that can no longer be edited. A disabled editor is left without a
    // focus change, but the labels still follow.
    if (widgets_.editorEnabled())
        widgets_.moveFocus(FocusTarget{FocusTarget::Kind::Box, unlock ? Box::Latitude : Box::Name});
    enable(EditorControl::UnlockLabel, unlock);
    enable(EditorControl::LockLabel, !unlock);
}

// Reports what the document state says, without looking at the file on disk.
void WaypointEditor::reportFileName()
{
    const DocumentState& doc = app_.document;
    QString text = QStringLiteral("GPX file is:\r\n")
        + (doc.FileName.isEmpty() ? QStringLiteral("Not yet defined") : doc.FileName);
    if (doc.ReadOnly)
        text += QStringLiteral(" (READONLY)");
    app_.ui.message(MessageIcon::Information, text);
}

} // namespace wq
