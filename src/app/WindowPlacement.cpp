/*
 * Saves and restores a window's place as separate keys of one settings section, and fits a wanted
 * place onto a screen area. Loading checks only that the numbers are usable; it knows nothing of
 * screens, so a loaded geometry may lie outside those present now and clamping is a separate step
 * for the caller.
 */
#include "app/WindowPlacement.h"

#include "context/Settings.h"

#include <algorithm>

namespace wq {

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximised = QStringLiteral("Maximised");
const QString kEditorWidth = QStringLiteral("EditorWidth");

std::optional<int> storedNumber(const SettingsStorage& storage, const QString& section, const QString& key)
{
    bool ok = false;
    // A missing key becomes an empty string, which toInt rejects, so missing and malformed values
    // both give nothing.
    const int value = storage.read(section, key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<WindowPlacement> loadWindowPlacement(const SettingsStorage& storage, const QString& section)
{
    const std::optional<int> left = storedNumber(storage, section, kLeft);
    const std::optional<int> top = storedNumber(storage, section, kTop);
    const std::optional<int> width = storedNumber(storage, section, kWidth);
    const std::optional<int> height = storedNumber(storage, section, kHeight);
    // All four numbers are needed, as a partial rectangle is no use. Left and top may be negative,
    // which is normal for a screen left of or above the primary one; a size may not be.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    std::optional<int> editorWidth = storedNumber(storage, section, kEditorWidth);
    // A bad splitter width is dropped alone and does not cost the window its geometry.
    if (editorWidth && *editorWidth <= 0)
        editorWidth.reset();
    return WindowPlacement{QRect(*left, *top, *width, *height),
                           readStoredBoolean(storage.read(section, kMaximised), false), editorWidth};
}

void storeWindowPlacement(SettingsStorage& storage, const WindowPlacement& placement, const QString& section)
{
    storage.write(section, kLeft, QString::number(placement.geometry.left()));
    storage.write(section, kTop, QString::number(placement.geometry.top()));
    storage.write(section, kWidth, QString::number(placement.geometry.width()));
    storage.write(section, kHeight, QString::number(placement.geometry.height()));
    storage.write(section, kMaximised, booleanText(placement.maximised));
    // Without a width the key is not written, so a value stored earlier stays.
    if (placement.editorWidth)
        storage.write(section, kEditorWidth, QString::number(*placement.editorWidth));
}

// Example: an area of 1000x800 at 0,0, a frame of 5 left, right and bottom and 30 on top, and a
// wanted 400x300 at 900,100. The size fits, and with its frame is 410x335. The outer left edge 895
// is clamped to 590, the top 70 stays, and the result is 400x300 at 595,100.
QRect clampedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available)
{
    // The lower bound of 1x1 matters when the frame alone fills the area and the shrunk size would
    // be zero or negative.
    const QSize size = wanted.size().boundedTo(available.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    // std::clamp needs an upper bound not below the lower one. For a window larger than the area,
    // max makes both equal, which pins it to the left edge.
    const int left = std::clamp(wanted.left() - frame.left(), available.left(),
                                std::max(available.left(), available.left() + available.width() - outer.width()));
    const int top = std::clamp(wanted.top() - frame.top(), available.top(),
                               std::max(available.top(), available.top() + available.height() - outer.height()));
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

} // namespace wq
