#pragma once

#include "store/WaypointRecord.h"
#include "text/TextBlocks.h"

namespace wq {

// Moves the texts that `record` alone holds into one shared block of `blocks`: a reader keeps
// thousands of records, and a text of its own costs an allocation and its header, about as
// much again as the characters of a typical field. Texts shared with others (a symbol name, a
// literal zero) stay as they are; every field keeps its value.
void packTexts(WaypointRecord& record, TextBlocks& blocks);

} // namespace wq
