#include "options/HelpTexts.h"

namespace wq {

namespace {

QString breaks(int count)
{
    return QStringLiteral("\r\n").repeated(count);
}

} // namespace

QString helpText(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::General:
        return breaks(12)
            + QStringLiteral("Place the mouse over one of the options to the left for HELP on that option.")
            + breaks(2)
            + QStringLiteral("In some cases you may have to ENABLE the option, in order to get the HELP to display.");
    case HelpTopic::AutoRename:
        return breaks(12)
            + QStringLiteral("Wayquill Editor insists that Waypoints have unique names. It will not load a file containing ")
            + QStringLiteral("duplicates, unless this option is enabled. ")
            + breaks(2)
            + QStringLiteral("When enabled, a sequential number is appended to the Waypoint ")
            + QStringLiteral("name to make it unique.")
            + breaks(2)
            + QStringLiteral("Note: When performing a MERGE operation, duplicates ARE allowed, regardless of this setting, ")
            + QStringLiteral("since they are much more likely to be encountered under such circumstances.");
    case HelpTopic::DuplicateDescription:
        return breaks(1)
            + QStringLiteral("Garmin's Mapsource program writes identical text to the <cmt> and <desc> sections ")
            + QStringLiteral("of the GPX file. ")
            + breaks(2)
            + QStringLiteral("When this option is enabled, Wayquill Editor will do the same. This seems to be of ")
            + QStringLiteral("no benefit at all, but the option is provided for compatibility.")
            + breaks(2)
            + QStringLiteral("POI Loader favours text it finds in the <cmt> field over text it finds in the <desc> field ")
            + QStringLiteral("but it will use either.");
    case HelpTopic::PadNames:
        return breaks(1)
            + QStringLiteral("On some units the 2nd line of the display is made up of a string ")
            + QStringLiteral("repeated from further down the screen and displayed in a large font. This abnormality only occurs ")
            + QStringLiteral("for Waypoint names of a certain length!")
            + breaks(2)
            + QStringLiteral("When this option is enabled, Wayquill Editor will append a '.' character to change the length ")
            + QStringLiteral("of the Waypoint name, so that this anomaly does not occur...");
    case HelpTopic::PhoneRecognition:
        return breaks(18)
            + QStringLiteral("When this option is available, Wayquill Editor will attempt to locate telephone numbers within ")
            + QStringLiteral("CSV data (column 4).")
            + breaks(2)
            + QStringLiteral("If it is successful, a copy of the number will be placed in the actual <phonenumber> ")
            + QStringLiteral("field and compatible units will be able to auto-dial it.");
    case HelpTopic::FlagDuplicates:
        return breaks(12)
            + QStringLiteral("When selected, any duplicate Waypoints that have been loaded will be displayed in GREY and will not be ")
            + QStringLiteral("selected for output.")
            + breaks(2)
            + QStringLiteral("You can manually select them, as required.");
    case HelpTopic::CsvAddress:
        return breaks(12)
            + QStringLiteral("Although column 4 is described as a 'comment' field and is therefore logically Page 2 data, most people ")
            + QStringLiteral("seem to use it for 'address' information. ")
            + breaks(2)
            + QStringLiteral("Therefore, when this option is enabled, this data will be output ")
            + QStringLiteral("on Page 1.")
            + breaks(2)
            + QStringLiteral("NOTE: If Column 4 contains <html> markup, then it is not displayed correctly by many units, when it is ")
            + QStringLiteral("displayed on Page 1. For Nüvi 3xx series devices (because of other processing of the description) this ")
            + QStringLiteral("setting has minimal effect.");
    case HelpTopic::ForceSymbol:
        return breaks(1)
            + QStringLiteral("The <sym> statement is honoured by the unit, only when a GPX file is loaded into the Favourites. ")
            + breaks(2)
            + QStringLiteral("POI Loader does NOT put this information in the POI.GPI; it relies on finding a .BMP file ")
            + QStringLiteral("with the same name as the GPX, to use as an Icon (or a specific link to one).")
            + breaks(2)
            + QStringLiteral("However, different symbol types produce different layouts, so you are advised to leave ")
            + QStringLiteral("this setting enabled.")
            + breaks(2)
            + QStringLiteral("Since CSV files do not contain a <sym> statement, they are ALWAYS set to 'Information' initially , ")
            + QStringLiteral("regardless of this setting.")
            + breaks(2)
            + QStringLiteral("It is applied when the file is READ.");
    case HelpTopic::DescriptionOnPage2:
        return breaks(1)
            + QStringLiteral("Enabling this option will prevent the Unit from trying to display the 'Description' on Page 1 ")
            + QStringLiteral("in cases where there are no address details. It will use the text string given below in the ")
            + breaks(2)
            + QStringLiteral("'Custom Prefix for front screen' box")
            + breaks(2)
            + QStringLiteral("and will place it in the 'Country/Email' field. This will then trigger the display of a MORE button and ")
            + breaks(1)
            + QStringLiteral("the description will be displayed in full on Page 2");
    case HelpTopic::Metric:
        return QStringLiteral("POI Loader has its own Units setting as well...")
            + breaks(2)
            + QStringLiteral("but actually, POI Loader V2.4.1 always treats Proximity (NOT Speed)")
            + breaks(1)
            + QStringLiteral("as being in Metres (even when you have specified that it should use Feet).")
            + breaks(2)
            + QStringLiteral("For this reason, if you examine the .GPX file, you will find it contains the Metric ")
            + breaks(1)
            + QStringLiteral("equivalents of the numbers you entered. ")
            + breaks(2)
            + QStringLiteral("This is CORRECT - do not edit the GPX file.")
            + breaks(2)
            + QStringLiteral("(This program works internally in metres-this may introduce some rounding errors)")
            + breaks(2)
            + QStringLiteral("When accessing the GPX directly (ie. as a Favourite), the unit ignores ")
            + breaks(1)
            + QStringLiteral("all distance and height fields completely.");
    case HelpTopic::SimpleLinks:
        return breaks(8)
            + QStringLiteral("Writing a <link> without the directory specifiers  works if the associated file ")
            + QStringLiteral("is in the same directory as the .gpx file.")
            + breaks(2)
            + QStringLiteral("This can make it easier to share with others. ")
            + breaks(2)
            + QStringLiteral("However, you may not *want* to store your images/mp3/bmps in the same directory as the .gpx file - ")
            + QStringLiteral("in which case, this option is not appropriate.");
    case HelpTopic::FrontScreenPrefix:
        return QStringLiteral("When the")
            + breaks(2)
            + QStringLiteral("'Ensure Description is on Page 2 option (MORE)'")
            + breaks(2)
            + QStringLiteral("is set, it may be necessary to fabricate ")
            + QStringLiteral("some pseudo address details, in order to persuade the Unit that the 'Description' text shouldn't be used ")
            + QStringLiteral("in its place. ")
            + breaks(2)
            + QStringLiteral("The text string you specify will be placed in the 'Country/Email' fields. By default it is '-->'. You may change this to the ")
            + QStringLiteral("text of your choosing, for example, 'Please press the MORE button'.")
            + breaks(2)
            + QStringLiteral("You should note that this string will appear at the end of the ")
            + QStringLiteral("description itself, so specific instructions should be worded with care, as they will be displayed out of context on ")
            + QStringLiteral("that screen.")
            + breaks(2)
            + QStringLiteral("When reading a GPX file, if this string is found in the 'Country/Email' fields, it will be removed, before display.");
    case HelpTopic::CustomPhoneSearch:
        return breaks(18)
            + QStringLiteral("This adds an additional rule to the Telephone number search facility. ")
            + QStringLiteral("If Wayquill Editor fails to find telephone numbers, try specifying a string here.")
            + breaks(2)
            + QStringLiteral("NOTE: This rule is applied before any of the others. It is NOT saved in the Registry, for future use.");
    case HelpTopic::MinPhoneLength:
        return breaks(22)
            + QStringLiteral("This is the minimum length that a number must be, to be considered a telephone number.");
    case HelpTopic::TargetDevice:
        return breaks(6)
            + QStringLiteral("This alters the kludges that applied to the output file - for example, swapping Nüvi 3xx  email and description fields.")
            + QStringLiteral(" These kludges will be detected when the file is re-read and are therefore transparent.")
            + breaks(2)
            + QStringLiteral("However, if the .gpx file is to be shared with users of other devices, select the 'Plain-vanilla' option.");
    case HelpTopic::AddressFormat:
        return QStringLiteral("This alters a kludge that is applied to the output file - in this case, to effect proper positioning of the PostCode data. ")
            + breaks(2)
            + QStringLiteral("NOTE: The unit may ")
            + QStringLiteral("try to put this data immediately after the street address OR at the bottom of the address. Which functionality is used, seems to be determined ")
            + QStringLiteral("by information encoded in the *MAP* and varies according to the location of the Waypoint. Some experimentation is needed to set this correctly. ")
            + breaks(1)
            + QStringLiteral("Familiarity with postal addressing schemes in the locality concerned will also help...")
            + QStringLiteral("This kludge will be detected when the file is re-read and is therefore transparent.")
            + breaks(2)
            + QStringLiteral("However, if the .gpx file is to be shared with users of other devices, select the 'Plain-vanilla' option.");
    case HelpTopic::Associate:
        return breaks(22)
            + QStringLiteral("If enabled, Wayquill Editor will be the default editor for .GPX files and will be invoked if you double-click one in Explorer.");
    case HelpTopic::Ok:
        return breaks(12)
            + QStringLiteral("Commit changes and save settings in Registry.");
    case HelpTopic::Cancel:
        return breaks(12)
            + QStringLiteral("Discard changes.");
    }
    return {};
}

std::optional<HelpTopic> helpTopicFor(OptionsControl control, HelpEvent event)
{
    const bool mouse = event == HelpEvent::MouseMove;
    switch (control) {
    case OptionsControl::Check0:
        return HelpTopic::AutoRename;
    case OptionsControl::Check1:
        return HelpTopic::DuplicateDescription;
    case OptionsControl::Check2:
        return HelpTopic::PadNames;
    case OptionsControl::Check3:
        return HelpTopic::PhoneRecognition;
    case OptionsControl::Check4:
        return HelpTopic::FlagDuplicates;
    case OptionsControl::Check5:
        return HelpTopic::CsvAddress;
    case OptionsControl::Check6:
        return HelpTopic::ForceSymbol;
    case OptionsControl::Check7:
        return HelpTopic::DescriptionOnPage2;
    case OptionsControl::Check8:
        return HelpTopic::Metric;
    case OptionsControl::Check9:
        return HelpTopic::SimpleLinks;
    case OptionsControl::HelpPane:
        return HelpTopic::General;
    case OptionsControl::Associate:
        return HelpTopic::Associate;
    // The text boxes and buttons explain themselves only under the mouse, the lists only on focus.
    case OptionsControl::FrontScreenPrefix:
        return mouse ? std::optional(HelpTopic::FrontScreenPrefix) : std::nullopt;
    case OptionsControl::CustomPhoneSearch:
        return mouse ? std::optional(HelpTopic::CustomPhoneSearch) : std::nullopt;
    case OptionsControl::Ok:
        return mouse ? std::optional(HelpTopic::Ok) : std::nullopt;
    case OptionsControl::Cancel:
        return mouse ? std::optional(HelpTopic::Cancel) : std::nullopt;
    case OptionsControl::MinPhoneLength:
        return mouse ? std::nullopt : std::optional(HelpTopic::MinPhoneLength);
    case OptionsControl::DeviceType:
        return mouse ? std::nullopt : std::optional(HelpTopic::TargetDevice);
    case OptionsControl::PostCode:
        return mouse ? std::nullopt : std::optional(HelpTopic::AddressFormat);
    }
    return std::nullopt;
}

OptionsControl checkControl(int index)
{
    return static_cast<OptionsControl>(static_cast<int>(OptionsControl::Check0) + index);
}

} // namespace wq
