#pragma once

#include <QDateTime>

namespace wq {

// The creation time for a new .gpi file, in seconds since 1989-12-31 00:00:00 UTC. Units lose or
// repeat points of files that share a creation time, so each file gets one no other file of the
// program has had: `now`, or one second after the latest handed out when that is later. The
// latest is kept in the user's private temporary folder, under a lock, so that runs one after
// the other (a script converting several files) count on from each other too.
quint32 claimCreationTime(const QDateTime& now);

} // namespace wq
