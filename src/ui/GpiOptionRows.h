#pragma once

#include "formats/gpi/GpiExportChoices.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;

namespace wq {

// The rows of the .gpi dialogs that every file is written with: the unit of the speeds, whether
// alerts are written, and the code page of the texts with the automatic choice spelled out.
struct GpiOptionRows {
    GpiOptionRows(const GpiExportChoices& proposed, QWidget* parent);

    void addSpeedRows(QFormLayout* form) const;
    void addCodePageRows(QFormLayout* form) const;
    // The alerts box, ticked as proposed, can be used only when some waypoint has an alert.
    void allowAlerts(bool anyAlert, bool proposed) const;
    // Says which code page the automatic choice takes, while it is the choice.
    void showAutomaticCodePage(quint16 automatic) const;
    bool automaticCodePage() const;
    void applyTo(GpiExportChoices& choices) const;

    QComboBox* speedUnit = nullptr;
    QCheckBox* alerts = nullptr;
    QComboBox* codePage = nullptr;
    QLabel* automaticLabel = nullptr;
};

} // namespace wq
