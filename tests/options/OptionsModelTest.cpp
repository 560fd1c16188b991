#include "context/AppContext.h"
#include "options/OptionsModel.h"
#include "shell/FileAssociation.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Keeps the writes in order, so a test sees exactly what OK stored.
class RecordingStorage : public SettingsStorage {
public:
    QStringList writes; // "key=value"
    std::optional<QString> read(const QString&, const QString&) const override { return std::nullopt; }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        EXPECT_EQ(section, QStringLiteral("Options"));
        writes << key + QLatin1Char('=') + value;
    }
};

class CountingAssociation : public FileAssociation {
public:
    bool registered = false;
    int changes = 0;
    bool isRegistered() const override { return registered; }
    void associate() override { registered = true, ++changes; }
    void dissociate() override { registered = false, ++changes; }
};

class OptionsModelTest : public test::AppTest<HeadlessDocumentView> {
protected:
    RecordingStorage storage;
    CountingAssociation association;

    OptionsModel loaded(bool associationAvailable = true)
    {
        OptionsModel model(app, storage, association, associationAvailable);
        model.load();
        return model;
    }
};

TEST_F(OptionsModelTest, LoadsDeviceAndAddressFormatFromTargetDevice)
{
    struct Case {
        qint16 target;
        QString device;
        QString postCode;
        bool postCodeEnabled;
        bool pageRulesEnabled; // pad names, page 2 and the prefix box
    };
    const Case cases[] = {
        {-2, "Nüvi 3xx", "Post Code @ Top", true, false},
        {0, "'Plain vanilla'", "Post Code @ Bottom", false, false},
        {-5, "Nüvi 6xx", "Post Code @ Top", true, true},
        {6, "Nüvi 2xx", "Post Code @ Bottom", true, true},
    };
    for (const Case& c : cases) {
        app.settings.TargetDevice = c.target;
        const OptionsModel model = loaded();
        const OptionsControls& ui = model.controls();
        SCOPED_TRACE(c.target);
        EXPECT_EQ(deviceChoices().at(ui.deviceIndex).caption, c.device);
        EXPECT_EQ(postCodeChoices().at(ui.postCodeIndex).caption, c.postCode);
        EXPECT_EQ(ui.postCodeEnabled, c.postCodeEnabled);
        EXPECT_EQ(ui.checkEnabled[2], c.pageRulesEnabled);
        EXPECT_EQ(ui.checkEnabled[7], c.pageRulesEnabled);
        EXPECT_EQ(ui.prefixEnabled, c.pageRulesEnabled);
    }
}

TEST_F(OptionsModelTest, LoadsBoxesAndDependentControlsFromSettings)
{
    app.settings.AutoRename = false;
    app.settings.AutoPhoneNumberRecognition = true;
    app.settings.DescriptionOnPage2 = false;
    app.settings.MetricMode = true;
    app.settings.MinPhoneLen = 9;
    app.settings.CustomPhoneSearch = QStringLiteral("Tel:");
    const OptionsControls c = loaded().controls();
    EXPECT_EQ(c.checked, (std::array<bool, 10>{false, false, false, true, true, true, true, false, true, false}));
    EXPECT_FALSE(c.checkEnabled[4]);
    EXPECT_TRUE(c.minPhoneEnabled);
    EXPECT_FALSE(c.customSearchReadOnly);
    EXPECT_FALSE(c.prefixLabelEnabled);
    EXPECT_TRUE(c.prefixReadOnly);
    EXPECT_EQ(c.minPhoneText, QStringLiteral("9"));
    EXPECT_EQ(c.customPhoneSearch, QStringLiteral("Tel:"));
    EXPECT_EQ(c.prefixText, QStringLiteral("-->"));
}

TEST_F(OptionsModelTest, OkWithoutChangesWritesEveryKeyInOrder)
{
    app.settings.TargetDevice = -2;
    app.document.InputDevice = -2;
    OptionsModel model = loaded();
    model.accept();
    EXPECT_EQ(storage.writes, (QStringList{
                                  "Keep off!=You'll only break something!",
                                  "MetricMode=False",
                                  "AutoRename=False",
                                  "DuplicateDescription=False",
                                  "PadWayPointNames=False",
                                  "AutoPhoneNumberRecognition=False",
                                  "FlagDuplicates=True",
                                  "MoveCSVDescriptionToAddress=True",
                                  "ForceSymbolToInformation=True",
                                  "DescriptionOnPage2=True",
                                  "WriteSimpleLinks=False",
                                  "MinPhoneLen=7",
                                  "Page1MoreText=-->",
                                  "TargetDevice=-2",
                              }));
    EXPECT_FALSE(app.document.Changed);
}

TEST_F(OptionsModelTest, OkWritesTheChosenDeviceAndMarksTheDocumentChanged)
{
    struct Case {
        int device;
        int postCode;
        QString stored;
    };
    const Case cases[] = {
        {4, 0, "TargetDevice=-5"}, // Nüvi 6xx, Post Code @ Top
        {0, 0, "TargetDevice=0"},  // plain vanilla whatever the address format shows
        {3, 1, "TargetDevice=2"},
    };
    for (const Case& c : cases) {
        storage.writes.clear();
        app.document.Changed = false;
        OptionsModel model = loaded();
        model.selectDevice(c.device);
        model.applyDeviceChoice();
        model.selectPostCode(c.postCode);
        model.accept();
        EXPECT_EQ(storage.writes.last(), c.stored);
        EXPECT_EQ(app.settings.TargetDevice, c.stored.mid(13).toShort());
        EXPECT_EQ(app.document.Changed, app.settings.TargetDevice != 0) << c.stored.toStdString();
    }
}

TEST_F(OptionsModelTest, OkReadsTheLeadingNumberOfTheMinimumLength)
{
    const std::pair<QString, qint16> cases[] = {{"10", 10}, {"6.5", 6}, {"7.5", 8}, {" 9 digits", 9},
                                                {"abc", 0}, {"99999", 0}};
    for (const auto& [text, expected] : cases) {
        app.settings.MinPhoneLen = 0;
        OptionsModel model = loaded();
        model.editMinPhoneText(text);
        model.editCustomPhoneSearch(QStringLiteral("T:"));
        model.accept();
        EXPECT_EQ(app.settings.MinPhoneLen, expected) << text.toStdString();
        EXPECT_EQ(app.settings.CustomPhoneSearch, QStringLiteral("T:"));
    }
}

TEST_F(OptionsModelTest, NotesOnlyWithADocumentOpenAndNotWhileLoading)
{
    const QString csvNote = QStringLiteral("Please note that this option is applied to CSV files AS THEY ARE READ\r\n"
                                           "it will not be applied to the file that is already open.");
    app.settings.MoveCSVDescriptionToAddress = false;
    OptionsModel closed = loaded();
    closed.clickCheck(5, true);
    EXPECT_TRUE(ui.messages.empty());

    app.document.Loaded = true;
    app.settings.AutoRename = app.settings.AutoPhoneNumberRecognition = true;
    OptionsModel open = loaded();
    EXPECT_TRUE(ui.messages.empty()) << "loading ticks boxes without notes";
    open.clickCheck(5, true);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.lastMessage(), (Message{"Wayquill Editor", MessageIcon::Information, MessageButtons::Ok, csvNote}));

    open.clickCheck(6, false);
    open.clickCheck(6, true);
    open.clickCheck(0, true);
    open.clickCheck(8, true);
    EXPECT_EQ(ui.messageTexts().mid(1),
              (QStringList{"Please note that this option is applied to GPX/CSV files AS THEY ARE READ\r\n"
                           "it will not be applied to the file that is already open.",
                           "Please note that this option is applied to GPX files AS THEY ARE READ\r\n"
                           "it will not be applied to the file that is already open."}));
}

TEST_F(OptionsModelTest, CheckBoxesSwitchTheirDependentControls)
{
    app.settings.TargetDevice = 1;
    OptionsModel model = loaded();
    model.clickCheck(0, true);
    EXPECT_TRUE(model.controls().checkEnabled[4]);
    model.clickCheck(3, true);
    EXPECT_TRUE(model.controls().minPhoneEnabled);
    model.clickCheck(3, false);
    EXPECT_FALSE(model.controls().minPhoneEnabled);
    EXPECT_TRUE(model.controls().customSearchReadOnly);
    model.clickCheck(7, false);
    EXPECT_TRUE(model.controls().prefixReadOnly);
    EXPECT_FALSE(model.controls().prefixLabelEnabled);
}

TEST_F(OptionsModelTest, EmptiedPrefixGetsTheDefaultBackAndATypedOneTakesEffectAtOnce)
{
    app.settings.Page1MoreText = QStringLiteral("MORE");
    OptionsModel model = loaded();
    model.editPrefix(QString());
    model.leavePrefix();
    EXPECT_EQ(model.controls().prefixText, QStringLiteral("-->"));
    EXPECT_EQ(app.settings.Page1MoreText, QStringLiteral("MORE"));

    model.editPrefix(QStringLiteral("Press MORE"));
    model.leavePrefix();
    EXPECT_EQ(app.settings.Page1MoreText, QStringLiteral("Press MORE")) << "kept even when cancelled";
    EXPECT_TRUE(storage.writes.isEmpty());
}

TEST_F(OptionsModelTest, DeviceChoiceFollowsOnlyWhenApplied)
{
    OptionsModel model = loaded();
    model.selectDevice(1);
    EXPECT_FALSE(model.controls().postCodeEnabled);
    EXPECT_FALSE(model.controls().checkEnabled[2]);
    model.applyDeviceChoice();
    EXPECT_TRUE(model.controls().postCodeEnabled);
    EXPECT_TRUE(model.controls().checkEnabled[2]);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::TargetDevice));
}

// Cancel does nothing, so what the box did is what remains; the real association is written
// into temporary folders here.
TEST_F(OptionsModelTest, AssociationActsAtOnceAndCancelKeepsIt)
{
    QTemporaryDir root;
    AssociationFolders folders{QDir(root.path()).filePath("data"), QDir(root.path()).filePath("config"), {}};
    DesktopFileAssociation desktop(ui, QStringLiteral("/opt/wayquill/wayquill"), folders,
                                   [](const QString&, const QStringList&) {});
    {
        OptionsModel model(app, storage, desktop, true);
        model.load();
        EXPECT_FALSE(model.controls().associateChecked);
        model.clickAssociate(true);
        EXPECT_TRUE(QFile::exists(folders.desktopEntryPath()));
    }
    OptionsModel again(app, storage, desktop, true);
    again.load();
    EXPECT_TRUE(again.controls().associateChecked);
    again.clickAssociate(false);
    EXPECT_FALSE(QFile::exists(folders.desktopEntryPath()));
    EXPECT_TRUE(storage.writes.isEmpty());
}

TEST_F(OptionsModelTest, AssociationBoxUnavailableUntilStartUpEnds)
{
    const OptionsModel model = loaded(false);
    EXPECT_FALSE(model.controls().associateEnabled);
    EXPECT_TRUE(loaded(true).controls().associateEnabled);
}

TEST_F(OptionsModelTest, HelpPaneFollowsEnabledControlsOnly)
{
    OptionsModel model = loaded(); // plain vanilla: pad names disabled
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::General));
    model.controlEvent(OptionsControl::Check3, HelpEvent::MouseMove);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::PhoneRecognition));
    model.controlEvent(OptionsControl::Check2, HelpEvent::MouseMove);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::PhoneRecognition));
    model.controlEvent(OptionsControl::HelpPane, HelpEvent::MouseMove);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::General));
    model.controlEvent(OptionsControl::Ok, HelpEvent::GotFocus);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::General));
    model.controlEvent(OptionsControl::PostCode, HelpEvent::GotFocus); // disabled for plain vanilla
    model.controlEvent(OptionsControl::MinPhoneLength, HelpEvent::GotFocus); // disabled: no recognition
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::General));
    model.controlEvent(OptionsControl::DeviceType, HelpEvent::GotFocus);
    EXPECT_EQ(model.controls().helpText, helpText(HelpTopic::TargetDevice));
}

TEST(HelpTexts, ExactTexts)
{
    const QString br = QStringLiteral("\r\n");
    EXPECT_EQ(helpText(HelpTopic::General),
              br.repeated(12) + "Place the mouse over one of the options to the left for HELP on that option."
                  + br + br + "In some cases you may have to ENABLE the option, in order to get the HELP to display.");
    EXPECT_EQ(helpText(HelpTopic::Metric),
              "POI Loader has its own Units setting as well..." + br + br
                  + "but actually, POI Loader V2.4.1 always treats Proximity (NOT Speed)" + br
                  + "as being in Metres (even when you have specified that it should use Feet)." + br + br
                  + "For this reason, if you examine the .GPX file, you will find it contains the Metric " + br
                  + "equivalents of the numbers you entered. " + br + br
                  + "This is CORRECT - do not edit the GPX file." + br + br
                  + "(This program works internally in metres-this may introduce some rounding errors)" + br + br
                  + "When accessing the GPX directly (ie. as a Favourite), the unit ignores " + br
                  + "all distance and height fields completely.");
    EXPECT_EQ(helpText(HelpTopic::SimpleLinks),
              br.repeated(8) + "Writing a <link> without the directory specifiers  works if the associated file "
                  "is in the same directory as the .gpx file." + br + br
                  + "This can make it easier to share with others. " + br + br
                  + "However, you may not *want* to store your images/mp3/bmps in the same directory as the .gpx "
                    "file - in which case, this option is not appropriate.");
    EXPECT_EQ(helpText(HelpTopic::TargetDevice),
              br.repeated(6) + QStringLiteral("This alters the kludges that applied to the output file - for example, "
                                              "swapping Nüvi 3xx  email and description fields. These kludges will be "
                                              "detected when the file is re-read and are therefore transparent.")
                  + br + br
                  + "However, if the .gpx file is to be shared with users of other devices, select the "
                    "'Plain-vanilla' option.");
    EXPECT_EQ(helpText(HelpTopic::Cancel), br.repeated(12) + "Discard changes.");
    EXPECT_EQ(helpText(HelpTopic::MinPhoneLength),
              br.repeated(22) + "This is the minimum length that a number must be, to be considered a telephone number.");
}

} // namespace
} // namespace wq
