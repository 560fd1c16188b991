#include "ui/ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace wq {

QRect fittedGeometry(QSize wanted, QMargins frame, QRect available)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    const int left = available.x() + std::max(0, (available.width() - outer.width()) / 2);
    const int top = available.y() + std::max(0, (available.height() - outer.height()) / 2);
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

QMargins frameMarginsOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

namespace {

// A scroll area that asks for room to show all of its content, as the content alone would.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        const QWidget& content = *widget();
        return content.sizeHint().expandedTo(content.minimumSize()).boundedTo(content.maximumSize())
               + QSize(frame, frame);
    }
};

} // namespace

QScrollArea* scrollingContainer(QWidget* content, QWidget* parent)
{
    auto* scroller = new FittingScrollArea(parent);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    return scroller;
}

FramePlacement::FramePlacement(QWidget& window, PlacementRule rule)
    : QObject(&window), window_(window), rule_(std::move(rule))
{
    window_.installEventFilter(this);
    frameWatch_.setInterval(kFrameWatchIntervalMs);
    connect(&frameWatch_, &QTimer::timeout, this, &FramePlacement::checkFrame);
}

namespace {

// Before the window manager has taken the window into its frame, and while it is still moving
// it about, the window system reports margins made of the window's sizes from different
// moments, with nothing above the window: such margins are not a frame.
bool isFrame(const QMargins& margins)
{
    constexpr int kWidest = 200;
    for (const int side : {margins.left(), margins.top(), margins.right(), margins.bottom()}) {
        if (side < 0 || side > kWidest)
            return false;
    }
    return margins.top() > 0;
}

} // namespace

void FramePlacement::place(const QRect& available)
{
    const QMargins known = frameMarginsOf(window_);
    placeWith(isFrame(known) ? known : kAssumedFrame, available);
}

void FramePlacement::placeWith(const QMargins& frame, const QRect& available)
{
    placedWith_ = frame;
    placedOn_ = available;
    window_.setGeometry(rule_(frame, available));
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Show && !placedWith_ && !settled_ && isNormal()) {
        // What the window system says of a frame before the window is up is not yet its frame.
        if (const QScreen* screen = window_.screen()) {
            placeWith(kAssumedFrame, screen->availableGeometry());
            watchedTicks_ = 0;
            timesSeenInPlace_ = 0;
            lastSeen_ = QMargins();
            frameWatch_.start();
        }
    }
    return false;
}

// The window manager draws its frame once the window is up and says how large it is only then,
// with no event of its own to tell it: the frame is looked at for a short while after showing,
// until it reads the same twice running, and the window is placed with it until its frame is seen
// on the screen a few times running (a window manager still busy with the window on a loaded
// machine may miss a move).
void FramePlacement::checkFrame()
{
    const QMargins known = frameMarginsOf(window_);
    const bool steady = isFrame(known) && known == std::exchange(lastSeen_, known);
    if (steady && placedOn_ && isNormal() && window_.isVisible()) {
        if (known != placedWith_ || !placedOn_->contains(window_.frameGeometry())) {
            placeWith(known, *placedOn_);
            timesSeenInPlace_ = 0;
        } else if (++timesSeenInPlace_ >= kTimesSeenInPlace) {
            settle();
            return;
        }
    }
    if (++watchedTicks_ >= kFrameWatchTicks || !window_.isVisible())
        settle();
}

void FramePlacement::settle()
{
    frameWatch_.stop();
    settled_ = true;
}

bool FramePlacement::isNormal() const
{
    return !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace wq
