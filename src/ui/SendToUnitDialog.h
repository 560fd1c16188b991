#pragma once

#include "app/SendToUnit.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace wq {

// Lists the Garmin units found, each with its free space, and asks which one gets the file and
// under what name. The only unit is chosen already; of several, the user picks one.
class SendToUnitDialog : public QDialog {
    Q_OBJECT
public:
    SendToUnitDialog(const QList<GarminUnit>& units, const QString& fileName, QWidget* parent = nullptr);

    UnitChoice choice() const;

    QListWidget* unitList() const { return list_; }
    QLineEdit* fileNameEdit() const { return fileName_; }
    QLabel* folderLabel() const { return folder_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void update();

    QList<GarminUnit> units_;
    QListWidget* list_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QLabel* folder_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the dialog modally; empty when cancelled.
std::optional<UnitChoice> askGarminUnit(const QList<GarminUnit>& units, const QString& fileName,
                                        QWidget* parent);

} // namespace wq
