/*
 * Asks the user for the settings of a Garmin POI export and hands them back as one value. The
 * constructor copies the proposal, fills the controls from it and tries the picture proposed with
 * it; after that the controls' signals keep the OK button and the automatic code page up to date.
 * A picture, whether proposed or picked with the button, enters only through choosePicture, which
 * keeps its path and its converted icon in step. Nothing is written back to the proposal:
 * choices() puts the result together from the controls when asked.
 */
#include "ui/GpiExportDialog.h"

#include "context/UserInterface.h"
#include "formats/gpi/GpiCodePage.h"
#include "ui/GpiIconImage.h"
#include "ui/OptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wq {

namespace {

constexpr int kPreviewScale = 2;

QPixmap preview(const GpiBitmap& icon)
{
    // Scaling without smoothing keeps the icon's pixels as sharp squares, so a 24 x 24 icon shows
    // as 48 x 48.
    const QImage image = imageOfGpiIcon(icon);
    return QPixmap::fromImage(image.scaled(image.size() * kPreviewScale));
}

QLabel* previewLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Sized for the largest icon plus 4 pixels for the frame, 24 * 2 + 4 = 52 a side, so the
    // layout stays put when a smaller picture is shown.
    label->setFixedSize(GpiBitmap::kMaxSide * kPreviewScale + 4, GpiBitmap::kMaxSide * kPreviewScale + 4);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

} // namespace

GpiExportDialog::GpiExportDialog(const GpiExportProposal& proposal, QWidget* parent)
    : QDialog(parent), proposal_(proposal), options_(proposal.choices, this)
{
    setObjectName(QStringLiteral("GpiExportForm"));
    setWindowTitle(QStringLiteral("Export as Garmin POI"));
    setWindowIcon(programIcon());
    const GpiExportChoices& proposed = proposal.choices;

    category_ = new QLineEdit(proposed.category, this);
    category_->setObjectName(QStringLiteral("txtCategory"));
    category_->setToolTip(QStringLiteral("The unit lists the points of the file under this name"));
    category_->setPlaceholderText(QStringLiteral("A name of its own, such as Speed cameras"));
    options_.allowAlerts(proposal.anyAlert, proposed.writeAlerts);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Category:"), category_);
    options_.addSpeedRows(form);
    // Has to come before choosePicture is called below, which uses the labels and the radio button
    // created here.
    form->addRow(QStringLiteral("Icon:"), buildIconChoice());
    options_.addCodePageRows(form);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    // The folder is worked out at each call, so the file dialog opens where the last readable
    // picture came from.
    askPictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Select a picture for the icon"),
                                            QFileInfo(picturePath_).path(),
                                            QStringLiteral("Pictures (*.bmp *.png);;All files (*)"));
    };
    // A failure here is told in the label only, without a message box; the map pin stays selected.
    if (!proposed.iconPath.isEmpty() && !choosePicture(proposed.iconPath))
        pictureName_->setText(QStringLiteral("(the picture chosen last time cannot be read)"));
    // A category needs a name: files whose categories share one confuse the unit.
    const auto enableOk = [this] {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(!category_->text().trimmed().isEmpty());
    };
    // The lambda is captured by value because the local enableOk is gone once the constructor
    // returns.
    connect(category_, &QLineEdit::textChanged, this, [this, enableOk] {
        enableOk();
        showAutomaticCodePage();
    });
    connect(options_.codePage, &QComboBox::currentIndexChanged, this, &GpiExportDialog::showAutomaticCodePage);
    // The category was filled before the signals were connected, so both updates are run once by
    // hand.
    enableOk();
    showAutomaticCodePage();
}

QWidget* GpiExportDialog::buildIconChoice()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    ownIcon_ = new QRadioButton(QStringLiteral("The program's map pin"), box);
    ownIcon_->setObjectName(QStringLiteral("optOwnIcon"));
    ownIcon_->setChecked(true);
    pictureIcon_ = new QRadioButton(QStringLiteral("A picture:"), box);
    pictureIcon_->setObjectName(QStringLiteral("optPictureIcon"));
    // Stays disabled until choosePicture has loaded something, so this button cannot be selected
    // without a picture behind it.
    pictureIcon_->setEnabled(false);
    auto* group = new QButtonGroup(box);
    group->addButton(ownIcon_);
    group->addButton(pictureIcon_);
    auto* ownPreview = previewLabel(box);
    ownPreview->setPixmap(preview(builtInGpiIcon()));
    picturePreview_ = previewLabel(box);
    pictureName_ = new QLabel(QStringLiteral("(none chosen)"), box);
    pictureName_->setObjectName(QStringLiteral("lblPictureName"));
    auto* choose = new QPushButton(QStringLiteral("Choose..."), box);
    choose->setObjectName(QStringLiteral("btnChoosePicture"));
    connect(choose, &QPushButton::clicked, this, [this] {
        // An empty path means the selection was cancelled and leaves everything as it was. An
        // unreadable file brings the warning, and an earlier picture stays in use.
        const QString path = askPictureFile();
        if (!path.isEmpty() && !choosePicture(path))
            QMessageBox::warning(this, kProductCaption,
                                 QStringLiteral("Sorry, that picture cannot be read:") + QStringLiteral("\r\n")
                                     + path);
    });
    auto* hint = new QLabel(QStringLiteral("A BMP or PNG picture is made 8-bit and at most 24 x 24 pixels; "
                                           "its transparent parts become magenta, which units leave out."),
                            box);
    hint->setWordWrap(true);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint->setFont(small);
    grid->addWidget(ownIcon_, 0, 0, 1, 3);
    grid->addWidget(ownPreview, 0, 3);
    grid->addWidget(pictureIcon_, 1, 0);
    grid->addWidget(pictureName_, 1, 1);
    grid->addWidget(choose, 1, 2);
    grid->addWidget(picturePreview_, 1, 3);
    grid->addWidget(hint, 2, 0, 1, 4);
    // The column of the file name takes up the spare width.
    grid->setColumnStretch(1, 1);
    return box;
}

// Loads into a local first and changes members only on success, so a failed call leaves the
// previous path, icon and selection intact.
bool GpiExportDialog::choosePicture(const QString& path)
{
    std::optional<GpiBitmap> icon = loadGpiIcon(path);
    if (!icon)
        return false;
    picturePath_ = path;
    picture_ = std::move(icon);
    // Needs picture_ already set, as showPicture dereferences it unchecked.
    showPicture();
    pictureIcon_->setEnabled(true);
    pictureIcon_->setChecked(true);
    return true;
}

// Previews the converted icon, not the file itself, so the user sees the reduced size and colours
// that will be exported.
void GpiExportDialog::showPicture()
{
    pictureName_->setText(QFileInfo(picturePath_).fileName());
    pictureName_->setToolTip(picturePath_);
    picturePreview_->setPixmap(preview(*picture_));
}

void GpiExportDialog::showAutomaticCodePage()
{
    // Without a function in the proposal to work out the code page from the category, the first
    // single-byte one is shown.
    options_.showAutomaticCodePage(proposal_.automaticCodePage ? proposal_.automaticCodePage(category_->text())
                                                               : kSingleByteCodePages.front());
}

GpiExportChoices GpiExportDialog::choices() const
{
    // Starting from the proposal carries over any value that has no control here.
    GpiExportChoices choices = proposal_.choices;
    choices.category = category_->text().trimmed();
    options_.applyTo(choices);
    const bool picture = pictureIcon_->isChecked() && picture_;
    // With the map pin selected the path is cleared, even if a picture was loaded or proposed.
    choices.iconPath = picture ? picturePath_ : QString();
    choices.icon = picture ? *picture_ : builtInGpiIcon();
    return choices;
}

std::optional<GpiExportChoices> askGpiExportChoices(const GpiExportProposal& proposal, QWidget* parent)
{
    GpiExportDialog dialog(proposal, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choices();
}

} // namespace wq
