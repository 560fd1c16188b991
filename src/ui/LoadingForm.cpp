/*
 * Shows a logo, a title and a progress text whose changes are spaced out by a single-shot timer.
 * setProgress stores the newest text and shows it at once if the timer is idle; otherwise the
 * timeout shows it, which needs a running event loop.
 */
#include "ui/LoadingForm.h"

#include "context/Product.h"
#include "ui/ProductPicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace wq {

LoadingForm::LoadingForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("LoadingForm"));
    setWindowTitle(kProductName);
    setModal(true);
    auto* logo = new QLabel(this);
    logo->setPixmap(productPicture(72));
    auto* title = new QLabel(kProductName, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    progress_ = new QLabel(QStringLiteral(".."), this);
    progress_->setObjectName(QStringLiteral("labWayPoint"));
    progress_->setMinimumWidth(180);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(progress_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(logo);
    layout->addLayout(texts);
    // The window keeps to its layout's size hint, so it grows with a longer text and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    progressTimer_.setSingleShot(true);
    connect(&progressTimer_, &QTimer::timeout, this, &LoadingForm::showPendingProgress);
}

void LoadingForm::setProgress(const QString& text)
{
    pendingProgress_ = text;
    if (!progressTimer_.isActive())
        showPendingProgress();
}

void LoadingForm::showPendingProgress()
{
    // Returning without a restart leaves the timer idle, so the next new text shows at once.
    if (progress_->text() == pendingProgress_)
        return;
    progress_->setText(pendingProgress_);
    progressTimer_.start(kProgressIntervalMs);
}

} // namespace wq
