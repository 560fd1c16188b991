#pragma once

#include <QString>

namespace wq {

// What `wayquill --help` prints: the command line with the file and every mode word, the exit
// statuses and where the settings file is (`settingsFile`).
QString usageText(const QString& settingsFile);
// What `wayquill --version` prints.
QString versionText();
// The error for an option the program does not know, with the hint to --help.
QString unknownOptionText(const QString& option);

} // namespace wq
