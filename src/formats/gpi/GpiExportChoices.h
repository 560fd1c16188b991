#pragma once

#include "context/AppContext.h"
#include "formats/gpi/GpiBitmap.h"

#include <QString>
#include <functional>
#include <optional>

namespace wq {

// The unit the waypoints' speeds are in: the one the editor tells the user to set in the unit.
enum class SpeedUnit { KilometresPerHour, MilesPerHour };

// What the user chooses before a .gpi file is written.
struct GpiExportChoices {
    QString category;
    SpeedUnit speedUnit = SpeedUnit::KilometresPerHour;
    bool writeAlerts = true;
    // The picture the icon was made from; empty for the program's own icon.
    QString iconPath;
    GpiBitmap icon = builtInGpiIcon();
    // Empty: the first code page that holds every text.
    std::optional<quint16> codePage;

    bool operator==(const GpiExportChoices&) const = default;
};

// What the choices dialog starts from.
struct GpiExportProposal {
    GpiExportChoices choices;
    // Whether any waypoint selected for output has a proximity or a speed to alert with.
    bool anyAlert = false;
    // The code page the automatic choice takes with this category name.
    std::function<quint16(const QString& category)> automaticCodePage;
};

// Asks the user; empty when cancelled. The dialog loads a picked icon into `icon` itself.
using GpiChoicesDialog = std::function<std::optional<GpiExportChoices>(const GpiExportProposal&)>;

inline const QString kGpiSettingsSection = QStringLiteral("Garmin POI");

// The choices of a run that asks nothing: the category from the document's file name (none for
// a document never saved: every such file would share one name, which units confuse), speeds in
// the editor's unit, alerts when any selected waypoint has one, the program's own icon and the
// automatic code page.
GpiExportChoices defaultGpiChoices(const AppContext& app);

// The speed unit (chosen last time in the same measuring mode, else the editor's), whether
// alerts are wanted, and the code page the user chose last time, onto `choices`.
void applyStoredGpiChoices(GpiExportChoices& choices, const AppContext& app, const SettingsStorage& storage);

// The defaults with the speed unit (chosen last time in the same measuring mode), alerts, icon
// and code page the user chose last time. Alerts stay off when no selected waypoint has one.
GpiExportProposal proposedGpiChoices(const AppContext& app, const SettingsStorage& storage);

// Keeps the choices for next time; the category belongs to the document and is not kept.
void rememberGpiChoices(const GpiExportChoices& choices, const AppContext& app, SettingsStorage& storage);
// The same without the icon, for a collection whose categories have icons of their own.
void rememberGpiTextChoices(const GpiExportChoices& choices, const AppContext& app, SettingsStorage& storage);

} // namespace wq
