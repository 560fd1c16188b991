#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace wq {

// The small window that stays up while a file is read, with the reader's progress in it.
class LoadingForm : public QDialog {
    Q_OBJECT
public:
    explicit LoadingForm(QWidget* owner);

    // labWayPoint: ".." at first, then the reader's "Total Waypoints: N".
    QLabel* progressLabel() const { return progress_; }
    void setProgress(const QString& text);

    // Shows the window modally and runs `step` from a 1 ms single-shot timer inside its loop, so
    // the window is up while the step reads; then closes it. Whatever the step throws is thrown
    // again after the loop has ended.
    void runModally(const std::function<void()>& step);

private:
    QLabel* progress_ = nullptr;
};

} // namespace wq
