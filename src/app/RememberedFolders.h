#pragma once

#include "context/UserInterface.h"

#include <QString>

namespace wq {

class SettingsStorage;

inline const QString kFoldersSection = QStringLiteral("Folders");

// The folder a file dialog for that kind of file starts in: the one last used for the kind, else
// the one last used to open a document; empty when neither is known or it is gone.
QString startFolder(const SettingsStorage& storage, FileKind kind);
// Keeps the folder of `chosenPath`, a file the user picked in a dialog for that kind.
void rememberFolder(SettingsStorage& storage, FileKind kind, const QString& chosenPath);

} // namespace wq
