#pragma once

#include <QString>

namespace wq {

inline const QString kProductName = QStringLiteral("Wayquill Editor");
// The window caption starts with this.
inline const QString kProductTitle =
    QStringLiteral("Wayquill Editor. Point-of-interest files for Garmin automotive units");
inline const QString kProductWebAddress = QStringLiteral("https://wayquill.example.org/");
// Shown in the overflow message; versions before 1.1.0 also wrote it into their files.
inline const QString kProductContactAddress = QStringLiteral("wayquill@example.org");

inline QString productVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(WAYQUILL_VERSION_MAJOR)
        .arg(WAYQUILL_VERSION_MINOR)
        .arg(WAYQUILL_VERSION_PATCH);
}

} // namespace wq
