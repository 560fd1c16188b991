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
    const QImage image = imageOfGpiIcon(icon);
    return QPixmap::fromImage(image.scaled(image.size() * kPreviewScale));
}

QLabel* previewLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(GpiBitmap::kMaxSide * kPreviewScale + 4, GpiBitmap::kMaxSide * kPreviewScale + 4);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

} // namespace

GpiExportDialog::GpiExportDialog(const GpiExportProposal& proposal, QWidget* parent)
    : QDialog(parent), proposal_(proposal)
{
    setObjectName(QStringLiteral("GpiExportForm"));
    setWindowTitle(QStringLiteral("Export as Garmin POI"));
    setWindowIcon(programIcon());
    const GpiExportChoices& proposed = proposal.choices;

    category_ = new QLineEdit(proposed.category, this);
    category_->setObjectName(QStringLiteral("txtCategory"));
    category_->setToolTip(QStringLiteral("The unit lists the points of the file under this name"));

    speedUnit_ = new QComboBox(this);
    speedUnit_->setObjectName(QStringLiteral("ComboSpeedUnit"));
    speedUnit_->addItem(QStringLiteral("km/h"));
    speedUnit_->addItem(QStringLiteral("mph"));
    speedUnit_->setCurrentIndex(proposed.speedUnit == SpeedUnit::KilometresPerHour ? 0 : 1);
    speedUnit_->setToolTip(QStringLiteral("The unit the waypoints' speeds were entered in"));

    alerts_ = new QCheckBox(QStringLiteral("Write proximity and speed alerts"), this);
    alerts_->setObjectName(QStringLiteral("chkAlerts"));
    alerts_->setChecked(proposed.writeAlerts);
    alerts_->setEnabled(proposal.anyAlert);
    if (!proposal.anyAlert)
        alerts_->setToolTip(QStringLiteral("No waypoint selected for output has a proximity or a speed"));

    codePage_ = new QComboBox(this);
    codePage_->setObjectName(QStringLiteral("ComboCodePage"));
    codePage_->addItem(QStringLiteral("Automatic"));
    for (quint16 number : kSingleByteCodePages)
        codePage_->addItem(codePageDisplayName(number), number);
    codePage_->addItem(codePageDisplayName(kUtf8CodePage), kUtf8CodePage);
    if (proposed.codePage)
        codePage_->setCurrentIndex(std::max(0, codePage_->findData(*proposed.codePage)));
    automaticLabel_ = new QLabel(this);
    automaticLabel_->setObjectName(QStringLiteral("lblAutomaticCodePage"));
    automaticLabel_->setWordWrap(true);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Category:"), category_);
    form->addRow(QStringLiteral("Speeds are in:"), speedUnit_);
    form->addRow(QString(), alerts_);
    form->addRow(QStringLiteral("Icon:"), buildIconChoice());
    form->addRow(QStringLiteral("Texts:"), codePage_);
    form->addRow(QString(), automaticLabel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    askPictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Select a picture for the icon"),
                                            QFileInfo(picturePath_).path(),
                                            QStringLiteral("Pictures (*.bmp *.png);;All files (*)"));
    };
    if (!proposed.iconPath.isEmpty() && !choosePicture(proposed.iconPath))
        pictureName_->setText(QStringLiteral("(the picture chosen last time cannot be read)"));
    connect(category_, &QLineEdit::textChanged, this, [this](const QString& text) {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
        showAutomaticCodePage();
    });
    connect(codePage_, &QComboBox::currentIndexChanged, this, &GpiExportDialog::showAutomaticCodePage);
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
    grid->setColumnStretch(1, 1);
    return box;
}

bool GpiExportDialog::choosePicture(const QString& path)
{
    std::optional<GpiBitmap> icon = loadGpiIcon(path);
    if (!icon)
        return false;
    picturePath_ = path;
    picture_ = std::move(icon);
    showPicture();
    pictureIcon_->setEnabled(true);
    pictureIcon_->setChecked(true);
    return true;
}

void GpiExportDialog::showPicture()
{
    pictureName_->setText(QFileInfo(picturePath_).fileName());
    pictureName_->setToolTip(picturePath_);
    picturePreview_->setPixmap(preview(*picture_));
}

void GpiExportDialog::showAutomaticCodePage()
{
    if (codePage_->currentIndex() != 0) {
        automaticLabel_->clear();
        return;
    }
    const quint16 automatic = proposal_.automaticCodePage ? proposal_.automaticCodePage(category_->text())
                                                          : kSingleByteCodePages.front();
    QString text = QStringLiteral("The texts of these waypoints will be written in ")
                   + codePageDisplayName(automatic) + QLatin1Char('.');
    if (automatic == kUtf8CodePage)
        text += QStringLiteral(" Older units may not show them.");
    automaticLabel_->setText(text);
}

GpiExportChoices GpiExportDialog::choices() const
{
    GpiExportChoices choices = proposal_.choices;
    choices.category = category_->text().trimmed();
    choices.speedUnit = speedUnit_->currentIndex() == 0 ? SpeedUnit::KilometresPerHour : SpeedUnit::MilesPerHour;
    choices.writeAlerts = alerts_->isEnabled() && alerts_->isChecked();
    const bool picture = pictureIcon_->isChecked() && picture_;
    choices.iconPath = picture ? picturePath_ : QString();
    choices.icon = picture ? *picture_ : builtInGpiIcon();
    choices.codePage = codePage_->currentIndex() == 0 ? std::nullopt
                                                      : std::optional<quint16>(codePage_->currentData().toUInt());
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
