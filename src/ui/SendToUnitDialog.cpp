/*
 * Asks for a unit and a file name, and hands both back as a UnitChoice once the dialog is
 * accepted. The list rows follow the order of the units passed in, so a row number serves as an
 * index into that list. Every change of row or name runs update(), which keeps the folder text and
 * the Send button in step with the input.
 */
#include "ui/SendToUnitDialog.h"

#include "ui/OptionsForm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wq {

SendToUnitDialog::SendToUnitDialog(const QList<GarminUnit>& units, const QString& fileName, QWidget* parent)
    : QDialog(parent), units_(units)
{
    setObjectName(QStringLiteral("SendToUnitForm"));
    setWindowTitle(QStringLiteral("Send to Garmin unit"));
    setWindowIcon(programIcon());

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstUnits"));
    for (const GarminUnit& unit : units) {
        auto* item = new QListWidgetItem(unitCaption(unit), list_);
        item->setToolTip(QDir::toNativeSeparators(unit.poiFolder));
    }
    if (units.size() == 1)
        list_->setCurrentRow(0);
    fileName_ = new QLineEdit(fileName, this);
    fileName_->setObjectName(QStringLiteral("txtUnitFileName"));
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("lblUnitFolder"));
    folder_->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Send"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File name:"), fileName_);
    form->addRow(QString(), folder_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Garmin units connected:"), this));
    layout->addWidget(list_);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    // Comes after the layout is filled, because the height is taken from what the layout asks for.
    resize(520, sizeHint().height());

    connect(list_, &QListWidget::currentRowChanged, this, &SendToUnitDialog::update);
    connect(fileName_, &QLineEdit::textChanged, this, &SendToUnitDialog::update);
    // The row and the name were set before the signals were connected, so the first state has to
    // be worked out by hand.
    update();
}

// Hides QWidget::update(), so a repaint request on this class must name the base class.
void SendToUnitDialog::update()
{
    const int row = list_->currentRow();
    // The current row is -1 when no item is current, as with an empty list.
    const bool chosen = row >= 0 && row < units_.size();
    folder_->setText(chosen ? QStringLiteral("The file goes into ")
                                  + QDir::toNativeSeparators(units_[row].poiFolder)
                            : QStringLiteral("Choose the unit to send the file to."));
    // A name of blanks alone keeps Send disabled. The trimming serves this test only: choice()
    // returns the text as typed, outer blanks included.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(chosen && !fileName_->text().trimmed().isEmpty());
}

// The row is sure to be a valid index only after acceptance, since Send needs a chosen unit.
UnitChoice SendToUnitDialog::choice() const
{
    return UnitChoice{list_->currentRow(), fileName_->text()};
}

std::optional<UnitChoice> askGarminUnit(const QList<GarminUnit>& units, const QString& fileName,
                                        QWidget* parent)
{
    SendToUnitDialog dialog(units, fileName, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace wq
