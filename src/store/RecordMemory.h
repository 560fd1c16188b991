#pragma once

#include "store/Prefetch.h"
#include "store/RecordPool.h"
#include "store/WaypointRecord.h"

#include <new>
#include <utility>

namespace wq {

// Room in a pool for the next record a reader builds, asked for before the reader parses what
// goes into the record and fetched into the cache meanwhile. A record is some five hundred bytes
// that nothing has touched for a while (an earlier document's, or never used), and writing them
// cold kept a reader waiting for about a tenth of its time.
class RecordMemory {
public:
    explicit RecordMemory(RecordPool& pool) : pool_(pool) {}
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;
    ~RecordMemory()
    {
        if (room_)
            pool_.release(room_);
    }

    // Makes sure that room for one record is at hand, and starts fetching it.
    void prepare()
    {
        if (room_)
            return;
        room_ = pool_.allocate();
        prefetchForWriting(room_, sizeof(WaypointRecord));
    }

    // The record that `make` gives, built right in the prepared room.
    template <typename Make>
    PooledRecord build(Make&& make)
    {
        prepare();
        auto* record = new (room_) WaypointRecord(std::forward<Make>(make)());
        room_ = nullptr;
        return PooledRecord(record, RecordDeleter{&pool_});
    }

private:
    RecordPool& pool_;
    void* room_ = nullptr;
};

} // namespace wq
