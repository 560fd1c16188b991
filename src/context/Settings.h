#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace wq {

// The user options, loaded once at start-up and stored only by the options dialog.
struct Settings {
    bool MetricMode = false;
    bool AutoPhoneNumberRecognition = false;
    bool AutoRename = false;
    bool DuplicateDescription = false;
    bool PadWayPointNames = false;
    bool FlagDuplicates = true;
    bool MoveCSVDescriptionToAddress = true;
    bool ForceSymbolToInformation = true;
    bool DescriptionOnPage2 = true;
    bool WriteSimpleLinks = false;
    QString Page1MoreText = QStringLiteral("-->");
    qint16 MinPhoneLen = 7;
    qint16 TargetDevice = 0;
    // Kept for the run only, never stored.
    QString CustomPhoneSearch;

    bool operator==(const Settings&) const = default;
};

inline const QString kOptionsSection = QStringLiteral("Options");
inline const QString kIdentificationSection = QStringLiteral("Identification");
inline const QString kKeepOffKey = QStringLiteral("Keep off!");
inline const QString kKeepOffValue = QStringLiteral("You'll only break something!");

// How the options dialog names the settings of duplicate names; messages of runs without the
// window name them too.
inline const QString kAutoRenameCaption =
    QStringLiteral("Auto-rename duplicates (append digits to make unique). This is implicit when "
                   "'merging' into an existing file.");
inline const QString kFlagDuplicatesCaption =
    QStringLiteral("Flag duplicates (in grey) and de-select for output.");

// Where settings live: one text value per section and key.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    virtual std::optional<QString> read(const QString& section, const QString& key) const = 0;
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
};

// The per-user store of the platform (QSettings in its native format, organisation "Wayquill",
// application "Wayquill Editor").
class NativeSettingsStorage : public SettingsStorage {
public:
    std::optional<QString> read(const QString& section, const QString& key) const override;
    void write(const QString& section, const QString& key, const QString& value) override;
    // Where the store is: on Linux the INI file under $XDG_CONFIG_HOME (default ~/.config).
    static QString location();
};

// A store that lives only as long as the object: for windows that keep nothing for the next run.
class MemorySettingsStorage : public SettingsStorage {
public:
    std::optional<QString> read(const QString& section, const QString& key) const override;
    void write(const QString& section, const QString& key, const QString& value) override;
    bool isEmpty() const { return values_.isEmpty(); }

private:
    QHash<QString, QString> values_; // by section, "/" and key
};

// Reading rules of stored texts; a text that cannot be read as its type gives `fallback`.
bool readStoredBoolean(const std::optional<QString>& text, bool fallback);
qint16 readStoredInteger(const std::optional<QString>& text, qint16 fallback);
QString booleanText(bool value);

// A device code that is not one the program writes becomes 0.
qint16 validTargetDevice(qint16 code);

Settings loadSettings(const SettingsStorage& storage);
// Writes "Keep off!" and then every option key in the order the options dialog uses.
void storeSettings(const Settings& settings, SettingsStorage& storage);

// The key that marks the first run of this program version in section "Identification".
QString firstRunKey();
bool isFirstRunOfThisVersion(const SettingsStorage& storage);
void markFirstRunDone(SettingsStorage& storage);

} // namespace wq
