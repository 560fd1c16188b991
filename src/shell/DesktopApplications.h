#pragma once

#include "shell/FileAssociation.h"

#include <QString>

namespace wq {

// Whether a program on this desktop is registered to open files of `mimeType` (or of one of its
// aliases): a desktop entry in an applications folder that lists the type, or one that a
// mimeapps.list names as the type's default or added application.
bool hasApplicationFor(const QString& mimeType, const AssociationFolders& folders = AssociationFolders::fromEnvironment());

// Why the desktop did not open the file at `path` in a viewer, and what helps, in one sentence.
QString viewerFailureCause(const QString& path, const AssociationFolders& folders = AssociationFolders::fromEnvironment());

} // namespace wq
