/*
 * Checks how settings are read from text and written back, including text that is damaged or out
 * of range. Most tests go through MemoryStorage, filled by hand or by storeSettings, and compare
 * what loadSettings makes of it. One uses the native storage and a real file below
 * XDG_CONFIG_HOME. The rule behind them is that unusable text never makes loading fail: the
 * setting falls back to its default.
 */
#include "context/Settings.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace wq {

namespace {

// Remembers every write in order, so the order of a store can be checked.
class MemoryStorage : public SettingsStorage {
public:
    QMap<QString, QString> values;
    // Keeps repeated writes of one key as separate entries, whereas values holds just the last
    // one.
    QStringList writes;

    std::optional<QString> read(const QString& section, const QString& key) const override
    {
        const auto it = values.constFind(section + '/' + key);
        if (it == values.cend())
            return std::nullopt;
        return *it;
    }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        values[section + '/' + key] = value;
        writes << section + '/' + key + '=' + value;
    }
};

QString configFile()
{
    // The native test deletes this file, so the variable has to point to a scratch folder before
    // the tests run; otherwise real settings would be lost.
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Wayquill/Wayquill Editor.conf");
}

} // namespace

TEST(Settings, EmptyStoreGivesTheDefaults)
{
    const Settings s = loadSettings(MemoryStorage{});
    EXPECT_TRUE(s.FlagDuplicates && s.MoveCSVDescriptionToAddress && s.ForceSymbolToInformation
                && s.DescriptionOnPage2);
    EXPECT_FALSE(s.MetricMode || s.AutoPhoneNumberRecognition || s.AutoRename
                 || s.DuplicateDescription || s.PadWayPointNames || s.WriteSimpleLinks);
    EXPECT_EQ(s.Page1MoreText, "-->");
    EXPECT_EQ(s.MinPhoneLen, 7);
    EXPECT_EQ(s.TargetDevice, 0);
    EXPECT_TRUE(s.CustomPhoneSearch.isEmpty());
}

TEST(Settings, BooleansReadWordsInAnyCaseAndNumbers)
{
    // Where fallback and expected differ, the result must come from the text: "2.5" is true
    // because it is not zero. "maybe" is tried with both fallbacks and returns each of them.
    // "1e999" is too large for a number and falls back too.
    const struct {
        const char* text;
        bool fallback;
        bool expected;
    } cases[] = {
        {"True", false, true},   {"FALSE", true, false}, {"tRuE", false, true},
        {"0", true, false},      {"-1", false, true},    {"2.5", false, true},
        {" false ", true, false}, {"maybe", true, true},  {"maybe", false, false},
        {"", true, true},        {"1e999", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readStoredBoolean(QString::fromUtf8(c.text), c.fallback), c.expected) << c.text;
    EXPECT_TRUE(readStoredBoolean(std::nullopt, true));
}

TEST(Settings, IntegersTakeTheLeadingNumberRoundedHalfToEven)
{
    // Halves go to the even neighbour, so 6.5 gives 6 and 7.5 gives 8. Reading stops at the first
    // character that does not fit, as at the comma in "7,9". Text without a number gives 0, and
    // the fallback of 42 is used only when the value exceeds 16 bits, as 99999 does.
    const struct {
        const char* text;
        qint16 expected;
    } cases[] = {
        {"6.5", 6}, {"7.5", 8}, {"-5", -5}, {"  12abc", 12}, {"abc", 0}, {"", 0},
        {"7,9", 7}, {"32767", 32767}, {"-32768", -32768}, {"99999", 42}, {"1e10", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readStoredInteger(QString::fromUtf8(c.text), 42), c.expected) << c.text;
}

TEST(Settings, TargetDeviceMustBeAWrittenCode)
{
    for (const char* text : {"3", "4", "-4", "7", "-9999"}) {
        MemoryStorage storage;
        storage.values["Options/TargetDevice"] = text;
        EXPECT_EQ(loadSettings(storage).TargetDevice, 0) << text;
    }
    // A negative code can be valid: -5 is kept, while -4 above becomes 0.
    MemoryStorage storage;
    storage.values["Options/TargetDevice"] = "-5";
    EXPECT_EQ(loadSettings(storage).TargetDevice, -5);
    EXPECT_EQ(storage.values["Options/TargetDevice"], "-5") << "the stored value is not rewritten";
}

TEST(Settings, StoreWritesKeepOffFirstThenEveryKeyInOrder)
{
    MemoryStorage storage;
    Settings s;
    s.TargetDevice = -5;
    s.MinPhoneLen = 9;
    s.CustomPhoneSearch = "ruf";
    storeSettings(s, storage);
    // Comparing the whole list fixes the order and also shows that nothing else is written; "ruf"
    // appears nowhere in it.
    EXPECT_EQ(storage.writes,
              QStringList({"Options/Keep off!=You'll only break something!",
                           "Options/MetricMode=False", "Options/AutoRename=False",
                           "Options/DuplicateDescription=False", "Options/PadWayPointNames=False",
                           "Options/AutoPhoneNumberRecognition=False",
                           "Options/FlagDuplicates=True",
                           "Options/MoveCSVDescriptionToAddress=True",
                           "Options/ForceSymbolToInformation=True",
                           "Options/DescriptionOnPage2=True", "Options/WriteSimpleLinks=False",
                           "Options/MinPhoneLen=9", "Options/Page1MoreText=-->",
                           "Options/TargetDevice=-5"}));
    Settings back = loadSettings(storage);
    EXPECT_TRUE(back.CustomPhoneSearch.isEmpty()) << "kept in memory only";
    // The one field that is not stored is copied over by hand, so that the comparison covers all
    // the others.
    back.CustomPhoneSearch = s.CustomPhoneSearch;
    EXPECT_EQ(back, s);
}

TEST(Settings, NativeStoreLivesInTheUserConfigFolderAndSurvivesGarbage)
{
    // Removes what an earlier run may have left, so that the file found below was made by this
    // store.
    QFile::remove(configFile());
    NativeSettingsStorage native;
    Settings s;
    s.MetricMode = true;
    // A bare comma separates list items in Qt's INI files, so this text checks that the value
    // comes back in one piece.
    s.Page1MoreText = "MORE, please";
    storeSettings(s, native);
    ASSERT_TRUE(QFile::exists(configFile()));
    EXPECT_EQ(loadSettings(native), s);

    // The doubled backslashes put the characters \0 into the file, not zero bytes, which would end
    // the literal early.
    test::writeFile(configFile(),
                    "[Options]\nMetricMode=perhaps\nMinPhoneLen=1e400\nTargetDevice=@Variant(\\0\\0)\n"
                    "FlagDuplicates=0\n\xff\xfe garbage \x01\x02\n[Identification\n");
    const Settings garbage = loadSettings(NativeSettingsStorage{});
    EXPECT_FALSE(garbage.MetricMode);
    EXPECT_EQ(garbage.MinPhoneLen, 7);
    EXPECT_EQ(garbage.TargetDevice, 0);
    // The default is true, so false proves that a good line between damaged ones is still read.
    EXPECT_FALSE(garbage.FlagDuplicates);
    QFile::remove(configFile());
}

TEST(Settings, FirstRunKeyIsShownOncePerVersion)
{
    EXPECT_EQ(firstRunKey(), "Version_1.2.2_firstrun");
    MemoryStorage storage;
    EXPECT_TRUE(isFirstRunOfThisVersion(storage));
    // Only the stored "False" ends the first run. The version is part of the key, so another
    // version finds no entry and counts as new.
    markFirstRunDone(storage);
    EXPECT_EQ(storage.values["Identification/Version_1.2.2_firstrun"], "False");
    EXPECT_FALSE(isFirstRunOfThisVersion(storage));
}

} // namespace wq
