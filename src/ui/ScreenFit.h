#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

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

// A frameless scroll area around `content`, which scrolls only when the window is smaller than
// the content's layout allows and otherwise fills the window exactly as the content alone would.
QScrollArea* scrollingContainer(QWidget* content, QWidget* parent);

} // namespace wq
