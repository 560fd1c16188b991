#pragma once

#include "store/Prefetch.h"
#include "store/WaypointRecord.h"

#include <memory>
#include <new>
#include <utility>

namespace wq {

// Memory for the next record a reader builds, asked for before the reader parses what goes into
// the record and fetched into the cache meanwhile. A record is some five hundred bytes that
// nothing has touched for a while (an earlier document's, or never used), and writing them cold
// kept a reader waiting for about a tenth of its time.
class RecordMemory {
public:
    RecordMemory() = default;
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;
    ~RecordMemory() { ::operator delete(memory_); }

    // Makes sure that memory for one record is at hand, and starts fetching it.
    void prepare()
    {
        if (memory_)
            return;
        memory_ = ::operator new(sizeof(WaypointRecord));
        prefetchForWriting(memory_, sizeof(WaypointRecord));
    }

    // The record that `make` gives, built right in the prepared memory.
    template <typename Make>
    std::unique_ptr<WaypointRecord> build(Make&& make)
    {
        prepare();
        auto* record = new (memory_) WaypointRecord(std::forward<Make>(make)());
        memory_ = nullptr;
        return std::unique_ptr<WaypointRecord>(record);
    }

private:
    void* memory_ = nullptr;
};

} // namespace wq
