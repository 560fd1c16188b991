/*
 * Builds the input widgets from the proposed choices and writes what the user picked back into a
 * GpiExportChoices. The constructor makes the widgets, the two add methods place them in a form,
 * and applyTo reads them. Positions carry meaning: index 0 is km/h in one combo box and the
 * automatic choice in the other, so the order of the addItem calls matters. No signal is connected
 * here, so the label changes only when showAutomaticCodePage is called.
 */
#include "ui/GpiOptionRows.h"

#include "formats/gpi/GpiCodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace wq {

GpiOptionRows::GpiOptionRows(const GpiExportChoices& proposed, QWidget* parent)
{
    speedUnit = new QComboBox(parent);
    speedUnit->setObjectName(QStringLiteral("ComboSpeedUnit"));
    speedUnit->addItem(QStringLiteral("km/h"));
    speedUnit->addItem(QStringLiteral("mph"));
    speedUnit->setCurrentIndex(proposed.speedUnit == SpeedUnit::KilometresPerHour ? 0 : 1);
    speedUnit->setToolTip(QStringLiteral("The unit the waypoints' speeds were entered in"));

    alerts = new QCheckBox(QStringLiteral("Write proximity and speed alerts"), parent);
    alerts->setObjectName(QStringLiteral("chkAlerts"));

    codePage = new QComboBox(parent);
    codePage->setObjectName(QStringLiteral("ComboCodePage"));
    codePage->addItem(QStringLiteral("Automatic"));
    // Each entry after the first carries its number as item data, which applyTo reads back; the
    // first has none and is known by its position.
    for (quint16 number : kSingleByteCodePages)
        codePage->addItem(codePageDisplayName(number), number);
    codePage->addItem(codePageDisplayName(kUtf8CodePage), kUtf8CodePage);
    // findData gives -1 for a number that is not listed, and max turns that into 0, the automatic
    // choice.
    if (proposed.codePage)
        codePage->setCurrentIndex(std::max(0, codePage->findData(*proposed.codePage)));
    automaticLabel = new QLabel(parent);
    automaticLabel->setObjectName(QStringLiteral("lblAutomaticCodePage"));
    automaticLabel->setWordWrap(true);
}

void GpiOptionRows::addSpeedRows(QFormLayout* form) const
{
    form->addRow(QStringLiteral("Speeds are in:"), speedUnit);
    form->addRow(QString(), alerts);
}

void GpiOptionRows::addCodePageRows(QFormLayout* form) const
{
    form->addRow(QStringLiteral("Texts:"), codePage);
    form->addRow(QString(), automaticLabel);
}

void GpiOptionRows::allowAlerts(bool anyAlert, bool proposed) const
{
    alerts->setChecked(anyAlert && proposed);
    alerts->setEnabled(anyAlert);
    alerts->setToolTip(anyAlert ? QString()
                                : QStringLiteral("No waypoint selected for output has a proximity or a speed"));
}

void GpiOptionRows::showAutomaticCodePage(quint16 automatic) const
{
    // With a fixed code page picked, the sentence from an earlier call would no longer hold, so it
    // is emptied.
    if (!automaticCodePage()) {
        automaticLabel->clear();
        return;
    }
    QString text = QStringLiteral("The texts of these waypoints will be written in ")
                   + codePageDisplayName(automatic) + QLatin1Char('.');
    if (automatic == kUtf8CodePage)
        text += QStringLiteral(" Older units may not show them.");
    automaticLabel->setText(text);
}

bool GpiOptionRows::automaticCodePage() const
{
    return codePage->currentIndex() == 0;
}

void GpiOptionRows::applyTo(GpiExportChoices& choices) const
{
    choices.speedUnit = speedUnit->currentIndex() == 0 ? SpeedUnit::KilometresPerHour : SpeedUnit::MilesPerHour;
    // A disabled box counts as no alerts, whatever its tick.
    choices.writeAlerts = alerts->isEnabled() && alerts->isChecked();
    choices.codePage = automaticCodePage() ? std::nullopt
                                           : std::optional<quint16>(codePage->currentData().toUInt());
}

} // namespace wq
