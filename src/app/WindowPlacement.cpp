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

std::optional<int> storedNumber(const SettingsStorage& storage, const QString& key)
{
    bool ok = false;
    const int value = storage.read(kWindowSection, key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<WindowPlacement> loadWindowPlacement(const SettingsStorage& storage)
{
    const std::optional<int> left = storedNumber(storage, kLeft);
    const std::optional<int> top = storedNumber(storage, kTop);
    const std::optional<int> width = storedNumber(storage, kWidth);
    const std::optional<int> height = storedNumber(storage, kHeight);
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    std::optional<int> editorWidth = storedNumber(storage, kEditorWidth);
    if (editorWidth && *editorWidth <= 0)
        editorWidth.reset();
    return WindowPlacement{QRect(*left, *top, *width, *height),
                           readStoredBoolean(storage.read(kWindowSection, kMaximised), false), editorWidth};
}

void storeWindowPlacement(SettingsStorage& storage, const WindowPlacement& placement)
{
    storage.write(kWindowSection, kLeft, QString::number(placement.geometry.left()));
    storage.write(kWindowSection, kTop, QString::number(placement.geometry.top()));
    storage.write(kWindowSection, kWidth, QString::number(placement.geometry.width()));
    storage.write(kWindowSection, kHeight, QString::number(placement.geometry.height()));
    storage.write(kWindowSection, kMaximised, booleanText(placement.maximised));
    if (placement.editorWidth)
        storage.write(kWindowSection, kEditorWidth, QString::number(*placement.editorWidth));
}

QRect clampedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available)
{
    const QSize size = wanted.size().boundedTo(available.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    const int left = std::clamp(wanted.left() - frame.left(), available.left(),
                                std::max(available.left(), available.left() + available.width() - outer.width()));
    const int top = std::clamp(wanted.top() - frame.top(), available.top(),
                               std::max(available.top(), available.top() + available.height() - outer.height()));
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

} // namespace wq
