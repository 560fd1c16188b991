#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace wq {

// The small window that stays up while a file is read, with the reader's progress in it. It is
// modal: the program's other windows take no input while it is up.
class LoadingForm : public QDialog {
    Q_OBJECT
public:
    explicit LoadingForm(QWidget* owner);

    // labWayPoint: ".." at first, then the reader's "Total Waypoints: N".
    QLabel* progressLabel() const { return progress_; }
    // Readers report every record, tens of thousands of times a second, and each new text costs
    // the label a layout and a paint when events run. So a text shown stays up for a while, and
    // the latest one reported meanwhile follows when that time is over.
    void setProgress(const QString& text);
    static constexpr int kProgressIntervalMs = 50;

private:
    void showPendingProgress();

    QLabel* progress_ = nullptr;
    QString pendingProgress_;
    QTimer progressTimer_; // runs while the text shown last is to stay up
};

} // namespace wq
