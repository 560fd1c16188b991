/*
 * Builds the whole dialog in its constructor: the widgets are created first, then placed in a
 * two-column grid. Each widget has the dialog as its parent, which deletes it, so no pointers are
 * kept. The OK button closes the dialog through accept.
 */
#include "ui/AboutForm.h"

#include "context/Product.h"
#include "ui/OptionsForm.h"
#include "ui/ProductPicture.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace wq {

AboutForm::AboutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About ") + kProductName);
    setWindowIcon(programIcon());
    auto* logo = new QLabel(this);
    logo->setPixmap(productPicture(96));
    auto* name = new QLabel(kProductName, this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version ") + productVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* note = new QLabel(
        QStringLiteral("Files you open are rewritten as GPX for Garmin POI Loader and the target device "
                       "chosen in the options. Only waypoints are kept: route and track information in "
                       "the input file is lost when it is saved."),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    auto* web = new QLabel(kProductWebAddress, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(16);
    // The logo spans rows 0 to 3 beside the four texts, so a text row added above the buttons
    // needs a larger span and a new button row.
    grid->addWidget(logo, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(note, 2, 1);
    grid->addWidget(web, 3, 1);
    grid->addWidget(buttons, 4, 0, 1, 2);
    note->setMinimumWidth(320);
    // The dialog takes the layout's size hint and cannot be resized by the user, so the minimum
    // width above keeps the wrapped note from becoming narrow and tall.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace wq
