#pragma once

#include "options/HelpTexts.h"

#include <QList>
#include <QString>
#include <array>

namespace wq {

struct AppContext;
class FileAssociation;
class SettingsStorage;

struct DeviceChoice {
    QString caption;
    qint16 code;
};
struct PostCodeChoice {
    QString caption;
    qint16 sign;
};
// The entries of the target-device list and of the address-format list, in list order.
const QList<DeviceChoice>& deviceChoices();
const QList<PostCodeChoice>& postCodeChoices();

inline constexpr int kOptionCheckCount = 10;

// What the options dialog's controls show; the widgets mirror it after every event. Check box i
// edits: 0 AutoRename, 1 DuplicateDescription, 2 PadWayPointNames, 3 AutoPhoneNumberRecognition,
// 4 FlagDuplicates, 5 MoveCSVDescriptionToAddress, 6 ForceSymbolToInformation,
// 7 DescriptionOnPage2, 8 MetricMode, 9 WriteSimpleLinks.
struct OptionsControls {
    std::array<bool, kOptionCheckCount> checked{};
    std::array<bool, kOptionCheckCount> checkEnabled{true, true, true, true, true,
                                                     true, true, true, true, true};
    int deviceIndex = 0;
    int postCodeIndex = 1;
    bool postCodeEnabled = true;
    QString minPhoneText;
    bool minPhoneEnabled = true;        // the list and its label
    QString customPhoneSearch;
    bool customSearchLabelEnabled = true;
    bool customSearchReadOnly = false;
    QString prefixText;
    bool prefixEnabled = true;          // follows the device
    bool prefixLabelEnabled = true;     // follows "Ensure Description is on Page 2"
    bool prefixReadOnly = false;        // follows "Ensure Description is on Page 2"
    bool associateChecked = false;
    bool associateEnabled = false;
    QString helpText;
};

// The rules of the options dialog, without widgets: filling the controls from the settings in
// memory, the controls that depend on the device and on other boxes, the notes about open
// documents, the help pane, and OK writing every setting into memory and into the store.
// Cancel is doing nothing; changes made by the prefix box and the association box stay.
class OptionsModel {
public:
    // `associationAvailable` is false until start-up has finished; the association box stays
    // disabled then.
    OptionsModel(AppContext& app, SettingsStorage& storage, FileAssociation& association,
                 bool associationAvailable);

    void load();
    const OptionsControls& controls() const { return controls_; }

    void clickCheck(int index, bool ticked);
    // Choosing a device in the list changes nothing else until the choice is applied.
    void selectDevice(int index);
    void applyDeviceChoice();
    void selectPostCode(int index);
    void editMinPhoneText(const QString& text);
    void editCustomPhoneSearch(const QString& text);
    void editPrefix(const QString& text);
    void leavePrefix();
    void clickAssociate(bool ticked);
    // Mouse and focus events; disabled controls receive none.
    void controlEvent(OptionsControl control, HelpEvent event);
    void accept();

    bool isEnabled(OptionsControl control) const;

private:
    void applyDeviceOptions();
    void applyCheckRule(int index);
    void note(const QString& sentence) const;
    qint16 selectedDeviceCode() const;

    AppContext& app_;
    SettingsStorage& storage_;
    FileAssociation& association_;
    OptionsControls controls_;
    bool loading_ = false;
    bool ready_ = false;
};

} // namespace wq
