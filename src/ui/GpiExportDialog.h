#pragma once

#include "formats/gpi/GpiExportChoices.h"
#include "ui/GpiOptionRows.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace wq {

// Asks what a .gpi file is written with: the category name, the unit of the waypoints' speeds,
// whether alerts are written, the icon and the code page of the texts.
class GpiExportDialog : public QDialog {
    Q_OBJECT
public:
    GpiExportDialog(const GpiExportProposal& proposal, QWidget* parent = nullptr);

    GpiExportChoices choices() const;

    // Where a picture for the icon comes from: a file dialog, unless a test puts in its own.
    std::function<QString()> askPictureFile;

    QLineEdit* categoryEdit() const { return category_; }
    QComboBox* speedUnitBox() const { return options_.speedUnit; }
    QCheckBox* alertsBox() const { return options_.alerts; }
    QRadioButton* ownIconButton() const { return ownIcon_; }
    QRadioButton* pictureIconButton() const { return pictureIcon_; }
    QComboBox* codePageBox() const { return options_.codePage; }
    QLabel* automaticCodePageLabel() const { return options_.automaticLabel; }
    QDialogButtonBox* buttons() const { return buttons_; }

    // Picks a picture for the icon as the "Choose..." button does; false when it cannot be read.
    bool choosePicture(const QString& path);

private:
    QWidget* buildIconChoice();
    void showAutomaticCodePage();
    void showPicture();

    GpiExportProposal proposal_;
    QString picturePath_;
    std::optional<GpiBitmap> picture_;
    QLineEdit* category_ = nullptr;
    GpiOptionRows options_;
    QRadioButton* ownIcon_ = nullptr;
    QRadioButton* pictureIcon_ = nullptr;
    QLabel* picturePreview_ = nullptr;
    QLabel* pictureName_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the dialog modally; empty when cancelled.
std::optional<GpiExportChoices> askGpiExportChoices(const GpiExportProposal& proposal, QWidget* parent);

} // namespace wq
