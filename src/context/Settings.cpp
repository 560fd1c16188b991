/*
 * Moves the user options between the typed Settings struct and a store that holds one text per
 * section and key. Loading starts from the struct's defaults and passes each stored text through a
 * reading rule, with the default as fallback; storing writes the texts those rules read back. Both
 * directions see only the SettingsStorage interface, so the platform store and the in-memory one
 * are interchangeable. The first-run mark uses the same boolean texts in a section of its own.
 */
#include "context/Settings.h"

#include "text/NumberText.h"

#include <QSettings>
#include <QStringList>
#include <cmath>
#include <limits>

namespace wq {

namespace {

// The pieces are joined with a comma and one space, so a list of "a" and "b" comes back as "a, b"
// whatever spacing the file had.
QString storedText(const QVariant& value)
{
    // A hand-edited value holding commas comes back from the INI reader as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// The decimal symbol is a point here, whatever the user's locale. Use `value` only when the result
// is true, because it is also written when the number turns out not to be finite.
bool wholeTextIsNumber(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    if (!readsAsNumber(trimmed, QLatin1Char('.')))
        return false;
    value = leadingNumber(trimmed);
    return std::isfinite(value);
}

} // namespace

// The organisation and application names must stay the same as in read and write, or this names a
// store they do not use. On Windows the native store is the registry, and the result is a registry
// path.
QString NativeSettingsStorage::location()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Wayquill"),
                     QStringLiteral("Wayquill Editor"))
        .fileName();
}

std::optional<QString> NativeSettingsStorage::read(const QString& section, const QString& key) const
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Wayquill"),
                       QStringLiteral("Wayquill Editor"));
    settings.beginGroup(section);
    const QVariant value = settings.value(key);
    // An invalid variant means that the key is absent. A key stored with empty text is valid, so
    // callers can tell the two apart.
    if (!value.isValid())
        return std::nullopt;
    return storedText(value);
}

void NativeSettingsStorage::write(const QString& section, const QString& key, const QString& value)
{
    // The object is local, and its destructor writes the pending change out, so no sync call is
    // needed here.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Wayquill"),
                       QStringLiteral("Wayquill Editor"));
    settings.beginGroup(section);
    settings.setValue(key, value);
}

std::optional<QString> MemorySettingsStorage::read(const QString& section, const QString& key) const
{
    // The key is put together as in write, for example "Options/MetricMode"; the two must change
    // together.
    const auto found = values_.constFind(section + QLatin1Char('/') + key);
    return found == values_.cend() ? std::nullopt : std::optional(*found);
}

void MemorySettingsStorage::write(const QString& section, const QString& key, const QString& value)
{
    values_.insert(section + QLatin1Char('/') + key, value);
}

// The words are tried first, in any letter case, and then a number, where 0 is false and anything
// else true. So "TRUE" and "1" give true, "0" gives false, and an absent text or one like "maybe"
// gives the fallback.
bool readStoredBoolean(const std::optional<QString>& text, bool fallback)
{
    if (!text)
        return fallback;
    const QString trimmed = text->trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    double value = 0;
    if (wholeTextIsNumber(trimmed, value))
        return value != 0;
    return fallback;
}

// Unlike the boolean rule, this one takes a number followed by other text. Half to even means that
// 6.5 gives 6 and 7.5 gives 8. The fallback is for an absent text and for a number outside the
// range: 40000 is above 32767 and gives the fallback.
qint16 readStoredInteger(const std::optional<QString>& text, qint16 fallback)
{
    if (!text)
        return fallback;
    // The number at the start of the text, rounded half to even; no number at all reads as 0.
    const double rounded = std::nearbyint(leadingNumber(*text));
    // The range is checked before the cast, because converting a double that does not fit the
    // integer type is undefined behaviour.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        return fallback;
    return static_cast<qint16>(rounded);
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

qint16 validTargetDevice(qint16 code)
{
    // The sign is ignored for the check but kept in the result: -5 stays -5, while 3 and 4 become
    // 0. The code is widened to int first, so even -32768 has an absolute value.
    switch (std::abs(code)) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        return code;
    default:
        return 0;
    }
}

Settings loadSettings(const SettingsStorage& storage)
{
    const auto option = [&storage](const char* key) {
        return storage.read(kOptionsSection, QString::fromLatin1(key));
    };
    // The member initialisers are the defaults, and each field is its own fallback below.
    Settings s;
    s.MetricMode = readStoredBoolean(option("MetricMode"), s.MetricMode);
    s.AutoPhoneNumberRecognition =
        readStoredBoolean(option("AutoPhoneNumberRecognition"), s.AutoPhoneNumberRecognition);
    s.AutoRename = readStoredBoolean(option("AutoRename"), s.AutoRename);
    s.DuplicateDescription = readStoredBoolean(option("DuplicateDescription"), s.DuplicateDescription);
    s.PadWayPointNames = readStoredBoolean(option("PadWayPointNames"), s.PadWayPointNames);
    s.FlagDuplicates = readStoredBoolean(option("FlagDuplicates"), s.FlagDuplicates);
    s.MoveCSVDescriptionToAddress =
        readStoredBoolean(option("MoveCSVDescriptionToAddress"), s.MoveCSVDescriptionToAddress);
    s.ForceSymbolToInformation =
        readStoredBoolean(option("ForceSymbolToInformation"), s.ForceSymbolToInformation);
    s.DescriptionOnPage2 = readStoredBoolean(option("DescriptionOnPage2"), s.DescriptionOnPage2);
    s.WriteSimpleLinks = readStoredBoolean(option("WriteSimpleLinks"), s.WriteSimpleLinks);
    // Only an absent key gives the default; a stored empty text stays empty.
    s.Page1MoreText = option("Page1MoreText").value_or(s.Page1MoreText);
    s.MinPhoneLen = readStoredInteger(option("MinPhoneLen"), s.MinPhoneLen);
    // The fallback covers unusable text, and the device check then turns an unlisted code into 0:
    // "4" reads as 4 and ends as 0.
    s.TargetDevice = validTargetDevice(readStoredInteger(option("TargetDevice"), s.TargetDevice));
    s.CustomPhoneSearch.clear();
    return s;
}

// The key names must match those in loadSettings letter for letter, so a new option needs a line
// in both. CustomPhoneSearch is left out on purpose, as it lasts for the run only.
void storeSettings(const Settings& s, SettingsStorage& storage)
{
    const auto put = [&storage](const char* key, const QString& value) {
        storage.write(kOptionsSection, QString::fromLatin1(key), value);
    };
    storage.write(kOptionsSection, kKeepOffKey, kKeepOffValue);
    put("MetricMode", booleanText(s.MetricMode));
    put("AutoRename", booleanText(s.AutoRename));
    put("DuplicateDescription", booleanText(s.DuplicateDescription));
    put("PadWayPointNames", booleanText(s.PadWayPointNames));
    put("AutoPhoneNumberRecognition", booleanText(s.AutoPhoneNumberRecognition));
    put("FlagDuplicates", booleanText(s.FlagDuplicates));
    put("MoveCSVDescriptionToAddress", booleanText(s.MoveCSVDescriptionToAddress));
    put("ForceSymbolToInformation", booleanText(s.ForceSymbolToInformation));
    put("DescriptionOnPage2", booleanText(s.DescriptionOnPage2));
    put("WriteSimpleLinks", booleanText(s.WriteSimpleLinks));
    put("MinPhoneLen", QString::number(s.MinPhoneLen));
    put("Page1MoreText", s.Page1MoreText);
    put("TargetDevice", QString::number(s.TargetDevice));
}

// The version is part of the key, so 1.2.3 uses "Version_1.2.3_firstrun" and a mark left by
// another version does not count.
QString firstRunKey()
{
    return QStringLiteral("Version_%1.%2.%3_firstrun")
        .arg(WAYQUILL_VERSION_MAJOR)
        .arg(WAYQUILL_VERSION_MINOR)
        .arg(WAYQUILL_VERSION_PATCH);
}

// A missing mark reads as true, so nothing has to be stored before the first run.
bool isFirstRunOfThisVersion(const SettingsStorage& storage)
{
    return readStoredBoolean(storage.read(kIdentificationSection, firstRunKey()), true);
}

void markFirstRunDone(SettingsStorage& storage)
{
    storage.write(kIdentificationSection, firstRunKey(), booleanText(false));
}

} // namespace wq
