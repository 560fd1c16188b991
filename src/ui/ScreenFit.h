#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

namespace wq {

// Where a window of the wanted size goes on a screen whose free area is `available`: its frame
// (the window plus the `frame` the window manager draws around it) centred on that area, the
// window no larger than leaves the frame inside it, and the frame never beyond the area's top
// left, so the title and menu bars stay within reach. Gives the window's own geometry.
QRect fittedGeometry(QSize wanted, QMargins frame, QRect available);

// What the window manager draws around a top-level widget; nothing until it is known.
QMargins frameMarginsOf(const QWidget& window);

// A frameless scroll area around `content`, which scrolls only when it is given less room than
// the content's layout needs, asks for as much room as the content alone would, and otherwise
// fills the room exactly as the content alone would.
QScrollArea* scrollingContainer(QWidget* content, QWidget* parent);

// A window's own geometry on a screen whose free area is `available`, for a window manager that
// draws `frame` around it.
using PlacementRule = std::function<QRect(const QMargins& frame, const QRect& available)>;

// Keeps a top-level window's frame within the free area of its screen. The window is placed when
// it is first shown; until the window manager tells the frame it draws, a title bar and borders
// are allowed for, and as soon as the frame is known the window is placed once more with it.
class FramePlacement : public QObject {
public:
    // What is allowed for before the window manager tells its frame: rather more than most draw.
    static constexpr QMargins kAssumedFrame{4, 36, 4, 8};

    FramePlacement(QWidget& window, PlacementRule rule);

    // Places the window by the rule on a screen whose free area is `available`.
    void place(const QRect& available);
    // Leaves the window where it is (a maximised one, say): no placement when it is shown.
    void keepAsItIs() { settled_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How often, and how many times at most, the frame is looked at after showing: a busy
    // machine may take seconds to map a window.
    static constexpr int kFrameWatchIntervalMs = 50;
    static constexpr int kFrameWatchTicks = 200;
    // How many looks running the placed frame must lie on the screen before it is left alone.
    static constexpr int kTimesSeenInPlace = 3;

    void placeWith(const QMargins& frame, const QRect& available);
    void checkFrame();
    void settle();
    bool isNormal() const;

    QWidget& window_;
    PlacementRule rule_;
    // The frame the window was placed with; empty until it is placed.
    std::optional<QMargins> placedWith_;
    // The free area it was placed on.
    std::optional<QRect> placedOn_;
    bool settled_ = false;
    QTimer frameWatch_;
    int watchedTicks_ = 0;
    int timesSeenInPlace_ = 0;
    QMargins lastSeen_;
};

} // namespace wq
