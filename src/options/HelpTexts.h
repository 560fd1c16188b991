#pragma once

#include <QString>
#include <optional>

namespace wq {

// The explanations the options dialog shows in its help pane.
enum class HelpTopic {
    General,
    AutoRename,
    DuplicateDescription,
    PadNames,
    PhoneRecognition,
    FlagDuplicates,
    CsvAddress,
    ForceSymbol,
    DescriptionOnPage2,
    Metric,
    SimpleLinks,
    FrontScreenPrefix,
    CustomPhoneSearch,
    MinPhoneLength,
    TargetDevice,
    AddressFormat,
    Associate,
    Ok,
    Cancel,
};

// The controls of the options dialog that can change the help pane.
enum class OptionsControl {
    Check0,
    Check1,
    Check2,
    Check3,
    Check4,
    Check5,
    Check6,
    Check7,
    Check8,
    Check9,
    HelpPane,
    Associate,
    FrontScreenPrefix,
    CustomPhoneSearch,
    MinPhoneLength,
    DeviceType,
    PostCode,
    Ok,
    Cancel,
};

enum class HelpEvent { MouseMove, GotFocus };

// Each text starts with enough line breaks to stand roughly level with its control; lines are
// separated by CR LF.
QString helpText(HelpTopic topic);

// Which text an event of a control shows; nothing when that event of that control leaves the
// pane alone.
std::optional<HelpTopic> helpTopicFor(OptionsControl control, HelpEvent event);

OptionsControl checkControl(int index);

} // namespace wq
