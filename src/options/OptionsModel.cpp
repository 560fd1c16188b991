/*
 * Keeps the state of an options dialog as plain data and moves it between the settings in memory,
 * the controls and the settings store. load() fills the controls, click and edit calls change
 * them, and accept() writes them back and stores them. Dependent controls are recalculated by two
 * rule methods, one driven by the device and one by a check box, which load() runs as well. load()
 * has to come first, because association clicks have no outside effect until it has finished.
 */
#include "options/OptionsModel.h"

#include "context/AppContext.h"
#include "context/Settings.h"
#include "shell/FileAssociation.h"

#include <cstdlib>

namespace wq {

namespace {

const QString kDefaultPrefix = QStringLiteral("-->");

// The values index the check box arrays directly. Their order must match checksFrom() and
// OptionsControl::Check0 to Check9, because isEnabled() turns a control into an index by
// subtraction.
enum Check {
    AutoRenameBox,
    DuplicateDescriptionBox,
    PadNamesBox,
    PhoneRecognitionBox,
    FlagDuplicatesBox,
    CsvAddressBox,
    ForceSymbolBox,
    PageTwoBox,
    MetricBox,
    SimpleLinksBox,
};

// The sign of the stored value holds the post code position, so only the magnitude is compared: -6
// finds code 6 at index 2. An unknown code falls back to index 0, the plain entry.
int deviceIndexOf(qint16 targetDevice)
{
    const QList<DeviceChoice>& choices = deviceChoices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).code == std::abs(targetDevice))
            return i;
    }
    return 0;
}

std::array<bool, kOptionCheckCount> checksFrom(const Settings& s)
{
    return {s.AutoRename,
            s.DuplicateDescription,
            s.PadWayPointNames,
            s.AutoPhoneNumberRecognition,
            s.FlagDuplicates,
            s.MoveCSVDescriptionToAddress,
            s.ForceSymbolToInformation,
            s.DescriptionOnPage2,
            s.MetricMode,
            s.WriteSimpleLinks};
}

} // namespace

// List positions and codes differ: index 2 has code 6 and index 3 has code 2. Settings hold the
// code, so entries may move, but deviceIndexOf() needs its fallback entry first.
const QList<DeviceChoice>& deviceChoices()
{
    static const QList<DeviceChoice> choices{
        {QStringLiteral("'Plain vanilla'"), 0},
        {QStringLiteral("S.Pilot Cxxx/Zümo"), 1},
        {QStringLiteral("Nüvi 2xx"), 6},
        {QStringLiteral("Nüvi 3xx"), 2},
        {QStringLiteral("Nüvi 6xx"), 5},
    };
    return choices;
}

const QList<PostCodeChoice>& postCodeChoices()
{
    // load() hard-codes these positions: a negative TargetDevice selects index 0, anything else
    // index 1.
    static const QList<PostCodeChoice> choices{
        {QStringLiteral("Post Code @ Top"), -1},
        {QStringLiteral("Post Code @ Bottom"), 1},
    };
    return choices;
}

OptionsModel::OptionsModel(AppContext& app, SettingsStorage& storage, FileAssociation& association,
                           bool associationAvailable)
    : app_(app), storage_(storage), association_(association)
{
    controls_.associateEnabled = associationAvailable;
}

void OptionsModel::load()
{
    // Suppresses the notes that applyCheckRule() would otherwise show for boxes that are merely
    // being filled in.
    loading_ = true;
    const Settings& s = app_.settings;
    controls_.deviceIndex = deviceIndexOf(s.TargetDevice);
    controls_.postCodeIndex = s.TargetDevice < 0 ? 0 : 1;
    // Needs deviceIndex, just as the applyCheckRule() calls below need the ticks to be in place.
    applyDeviceOptions();
    controls_.checked = checksFrom(s);
    controls_.checkEnabled[FlagDuplicatesBox] = s.AutoRename;
    controls_.minPhoneText = QString::number(s.MinPhoneLen);
    controls_.customPhoneSearch = s.CustomPhoneSearch;
    controls_.prefixText = s.Page1MoreText;
    applyCheckRule(PhoneRecognitionBox);
    applyCheckRule(PageTwoBox);
    controls_.helpText = helpText(HelpTopic::General);
    loading_ = false;
    // Asks the association itself, not the settings, and sets the tick directly so that nothing is
    // registered by loading.
    controls_.associateChecked = association_.isRegistered();
    ready_ = true;
}

// Codes 1, 5 and 6 enable the page options; 0 and 2 disable them. Only the enabled flags change: a
// tick in a disabled box stays, and accept() still writes it.
void OptionsModel::applyDeviceOptions()
{
    const qint16 code = selectedDeviceCode();
    // Plain vanilla changes nothing on the unit's pages; Nüvi 3xx units lay the page out themselves.
    const bool pageRules = code != 0 && code != 2;
    controls_.checkEnabled[PadNamesBox] = pageRules;
    controls_.checkEnabled[PageTwoBox] = pageRules;
    controls_.prefixEnabled = pageRules;
    controls_.postCodeEnabled = code != 0;
}

void OptionsModel::clickCheck(int index, bool ticked)
{
    controls_.checked[index] = ticked;
    applyCheckRule(index);
}

// Updates whatever depends on one box, from its current tick. It never changes a tick, so one rule
// cannot set off another.
void OptionsModel::applyCheckRule(int index)
{
    const bool ticked = controls_.checked[index];
    switch (index) {
    case AutoRenameBox:
        controls_.checkEnabled[FlagDuplicatesBox] = ticked;
        if (ticked)
            note(QStringLiteral("Please note that this option is applied to GPX files AS THEY ARE READ"));
        break;
    case PhoneRecognitionBox:
        controls_.minPhoneEnabled = ticked;
        controls_.customSearchLabelEnabled = ticked;
        controls_.customSearchReadOnly = !ticked;
        if (ticked)
            note(QStringLiteral("Please note that this option is applied to CSV files AS THEY ARE READ"));
        break;
    case CsvAddressBox:
        if (ticked)
            note(QStringLiteral("Please note that this option is applied to CSV files AS THEY ARE READ"));
        break;
    case ForceSymbolBox:
        if (ticked)
            note(QStringLiteral("Please note that this option is applied to GPX/CSV files AS THEY ARE READ"));
        break;
    case PageTwoBox:
        // These two follow the tick while prefixEnabled follows the device, so neither rule
        // overwrites the other's result.
        controls_.prefixLabelEnabled = ticked;
        controls_.prefixReadOnly = !ticked;
        break;
    default:
        break;
    }
}

// Speaks up only when a document is loaded, since the options concerned act during reading and
// cannot affect a file that has already been read.
void OptionsModel::note(const QString& sentence) const
{
    if (!app_.document.Loaded || loading_)
        return;
    app_.ui.message(MessageIcon::Information,
                    sentence + QStringLiteral("\r\nit will not be applied to the file that is already open."));
}

// The index must be a valid list position, because at() does not accept -1 for an empty selection.
qint16 OptionsModel::selectedDeviceCode() const
{
    return deviceChoices().at(controls_.deviceIndex).code;
}

void OptionsModel::selectDevice(int index)
{
    controls_.deviceIndex = index;
}

// Separate from selectDevice(), so the dependent controls keep their state until the choice is
// applied.
void OptionsModel::applyDeviceChoice()
{
    controls_.helpText = helpText(HelpTopic::TargetDevice);
    controls_.postCodeEnabled = selectedDeviceCode() != 0;
    applyDeviceOptions();
}

void OptionsModel::selectPostCode(int index)
{
    controls_.postCodeIndex = index;
}

void OptionsModel::editMinPhoneText(const QString& text)
{
    controls_.minPhoneText = text;
}

void OptionsModel::editCustomPhoneSearch(const QString& text)
{
    controls_.customPhoneSearch = text;
}

void OptionsModel::editPrefix(const QString& text)
{
    controls_.prefixText = text;
}

// An emptied box gets the default text back, while the setting keeps its old value until accept()
// copies the box.
void OptionsModel::leavePrefix()
{
    // The prefix takes effect at once, even when the dialog is cancelled later.
    if (controls_.prefixText.isEmpty())
        controls_.prefixText = kDefaultPrefix;
    else
        app_.settings.Page1MoreText = controls_.prefixText;
}

void OptionsModel::clickAssociate(bool ticked)
{
    controls_.associateChecked = ticked;
    // Before load() has finished, a tick is only recorded and the association is left alone.
    if (!ready_)
        return;
    if (ticked)
        association_.associate();
    else
        association_.dissociate();
}

bool OptionsModel::isEnabled(OptionsControl control) const
{
    // Works only while the ten check box controls stay consecutive in OptionsControl; any other
    // control gives an index outside 0 to 9 and goes on to the switch.
    const int index = static_cast<int>(control) - static_cast<int>(OptionsControl::Check0);
    if (index >= 0 && index < kOptionCheckCount)
        return controls_.checkEnabled[index];
    switch (control) {
    case OptionsControl::Associate:
        return controls_.associateEnabled;
    case OptionsControl::FrontScreenPrefix:
        return controls_.prefixEnabled;
    case OptionsControl::MinPhoneLength:
        return controls_.minPhoneEnabled;
    case OptionsControl::PostCode:
        return controls_.postCodeEnabled;
    // Controls without an enabled flag count as enabled. The custom search box is one of them: it
    // becomes read-only instead, so it still shows its help.
    default:
        return true;
    }
}

void OptionsModel::controlEvent(OptionsControl control, HelpEvent event)
{
    if (!isEnabled(control))
        return;
    if (const auto topic = helpTopicFor(control, event))
        controls_.helpText = helpText(*topic);
}

void OptionsModel::accept()
{
    Settings& s = app_.settings;
    const auto& checked = controls_.checked;
    s.MetricMode = checked[MetricBox];
    s.AutoRename = checked[AutoRenameBox];
    s.DuplicateDescription = checked[DuplicateDescriptionBox];
    s.PadWayPointNames = checked[PadNamesBox];
    s.AutoPhoneNumberRecognition = checked[PhoneRecognitionBox];
    s.FlagDuplicates = checked[FlagDuplicatesBox];
    s.MoveCSVDescriptionToAddress = checked[CsvAddressBox];
    s.ForceSymbolToInformation = checked[ForceSymbolBox];
    s.DescriptionOnPage2 = checked[PageTwoBox];
    s.WriteSimpleLinks = checked[SimpleLinksBox];
    // A number too large for the setting keeps the previous value.
    s.MinPhoneLen = readStoredInteger(controls_.minPhoneText, s.MinPhoneLen);
    s.Page1MoreText = controls_.prefixText;
    // Packs both lists into one number: code 6 with the post code at the top gives -6, which
    // load() splits again. Code 0 has no sign, so plain vanilla loads with the bottom entry
    // selected.
    s.TargetDevice = static_cast<qint16>(selectedDeviceCode()
                                         * postCodeChoices().at(controls_.postCodeIndex).sign);
    storeSettings(s, storage_);
    // Saving the open document would now shape it for another device.
    if (s.TargetDevice != app_.document.InputDevice)
        app_.document.Changed = true;
    // Assigned after storeSettings(), so the new text is not part of this store; the help text
    // tells the user that it is not kept for future use.
    s.CustomPhoneSearch = controls_.customPhoneSearch;
}

} // namespace wq
