#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

namespace wq {

class SettingsStorage;

inline const QString kWindowSection = QStringLiteral("Window");

// Where the main window was when the program last ended: its normal geometry (without the frame
// the window manager draws), whether it was maximised, and where the splitter between the tree
// and the editor stood, as the width of the editor's side (the tree takes the rest).
struct WindowPlacement {
    QRect geometry;
    bool maximised = false;
    std::optional<int> editorWidth;

    bool operator==(const WindowPlacement&) const = default;
};

// Nothing when no usable placement is stored. The main window keeps its place in [Window], other
// windows in a section of their own.
std::optional<WindowPlacement> loadWindowPlacement(const SettingsStorage& storage,
                                                   const QString& section = kWindowSection);
void storeWindowPlacement(SettingsStorage& storage, const WindowPlacement& placement,
                          const QString& section = kWindowSection);

// `wanted` moved and, where the area is smaller, shrunk so that the window with its `frame` lies
// within `available`, the free area of a screen that is there now.
QRect clampedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available);

} // namespace wq
