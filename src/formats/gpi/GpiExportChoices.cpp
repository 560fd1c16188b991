#include "formats/gpi/GpiExportChoices.h"

#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiContent.h"
#include "text/NumberText.h"

#include <QFileInfo>

namespace wq {

namespace {

const QString kWriteAlertsKey = QStringLiteral("WriteAlerts");
const QString kIconFileKey = QStringLiteral("IconFile");
const QString kCodePageKey = QStringLiteral("CodePage");
const QString kKilometresPerHour = QStringLiteral("km/h");
const QString kMilesPerHour = QStringLiteral("mph");
const QString kAutomatic = QStringLiteral("Automatic");

// A document not saved yet has no file name to take the category from.
QString categoryOf(const DocumentState& document)
{
    if (document.FileName.isEmpty() || document.FileName == kNewDocumentMarker)
        return {};
    return QFileInfo(document.FileName).completeBaseName();
}

std::optional<quint16> storedCodePage(const std::optional<QString>& text)
{
    if (!text || text->trimmed() == kAutomatic)
        return std::nullopt;
    const quint16 number = quint16(std::clamp(leadingNumber(*text), 0.0, 65535.0));
    const bool writable = number == kUtf8CodePage
                          || std::find(kSingleByteCodePages.begin(), kSingleByteCodePages.end(), number)
                                 != kSingleByteCodePages.end();
    return writable ? std::optional<quint16>(number) : std::nullopt;
}

// The speed unit is kept for each measuring mode: a user who switches modes gets the unit the
// editor's hints name in the new one, until choosing otherwise there.
QString speedUnitKey(const AppContext& app)
{
    return app.settings.MetricMode ? QStringLiteral("SpeedUnitMetric") : QStringLiteral("SpeedUnitFeet");
}

} // namespace

GpiExportChoices defaultGpiChoices(const AppContext& app)
{
    GpiExportChoices choices;
    choices.category = categoryOf(app.document);
    choices.speedUnit = app.settings.MetricMode ? SpeedUnit::KilometresPerHour : SpeedUnit::MilesPerHour;
    choices.writeAlerts = anySelectedAlert(app);
    return choices;
}

void applyStoredGpiChoices(GpiExportChoices& choices, const AppContext& app, const SettingsStorage& storage)
{
    const auto stored = [&storage](const QString& key) { return storage.read(kGpiSettingsSection, key); };
    if (const std::optional<QString> unit = stored(speedUnitKey(app))) {
        if (*unit == kKilometresPerHour)
            choices.speedUnit = SpeedUnit::KilometresPerHour;
        else if (*unit == kMilesPerHour)
            choices.speedUnit = SpeedUnit::MilesPerHour;
    }
    choices.writeAlerts = readStoredBoolean(stored(kWriteAlertsKey), true);
    choices.codePage = storedCodePage(stored(kCodePageKey));
}

GpiExportProposal proposedGpiChoices(const AppContext& app, const SettingsStorage& storage)
{
    GpiExportProposal proposal;
    GpiExportChoices& choices = proposal.choices;
    choices = defaultGpiChoices(app);
    proposal.anyAlert = choices.writeAlerts;
    applyStoredGpiChoices(choices, app, storage);
    choices.writeAlerts = proposal.anyAlert && choices.writeAlerts;
    choices.iconPath = storage.read(kGpiSettingsSection, kIconFileKey).value_or(QString());

    TextCharacters characters;
    for (const GpiPoi& poi : selectedPois(app, choices).pois)
        characters.add(poi);
    proposal.automaticCodePage = [characters](const QString& category) {
        TextCharacters all = characters;
        all.add(category);
        return all.automaticCodePage();
    };
    return proposal;
}

void rememberGpiChoices(const GpiExportChoices& choices, const AppContext& app, SettingsStorage& storage)
{
    rememberGpiTextChoices(choices, app, storage);
    storage.write(kGpiSettingsSection, kIconFileKey, choices.iconPath);
}

void rememberGpiTextChoices(const GpiExportChoices& choices, const AppContext& app, SettingsStorage& storage)
{
    const auto store = [&storage](const QString& key, const QString& value) {
        storage.write(kGpiSettingsSection, key, value);
    };
    store(speedUnitKey(app), choices.speedUnit == SpeedUnit::KilometresPerHour ? kKilometresPerHour
                                                                            : kMilesPerHour);
    store(kWriteAlertsKey, booleanText(choices.writeAlerts));
    store(kCodePageKey, choices.codePage ? QString::number(*choices.codePage) : kAutomatic);
}

} // namespace wq
