#pragma once

#include "context/UserInterface.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>

namespace wq {

// The placeholder picture as written: a 1 by 1 grey baseline JPEG (332 bytes from start-of-image
// to end-of-image), four zero bytes, CR LF. 338 bytes.
QByteArray placeholderImageContent();

// Where device profiles point a waypoint that has no link of its own: a file in the user's
// private temporary folder. The same text whether or not that folder can be used, so links
// written earlier are still recognised.
QString placeholderImagePath();

// Creates or replaces the picture at path; on failure tells the user and returns.
void WritePlaceholderImage(const QString& path, UserInterface& ui, FileSystem& fileSystem);

// Writes the picture only when nothing exists at path yet, into a folder that only this user
// can reach. A folder that is not private is reported like a failed write.
void ensurePlaceholderImage(const QString& path, UserInterface& ui, FileSystem& fileSystem);

} // namespace wq
