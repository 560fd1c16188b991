#pragma once

#include "store/WaypointRecord.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace wq {

// Memory for a store's records, cut from blocks of a few dozen and reused when records go. A
// reader adds tens of thousands of records in a row, and taking each one's memory from the
// general allocator cost it a noticeable share of its time.
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // Room for one record, not built yet.
    void* allocate();
    // Takes back room that allocate gave, whose record is destroyed already.
    void release(void* room) noexcept;

private:
    void addBlock();

    struct alignas(WaypointRecord) Room {
        std::byte bytes[sizeof(WaypointRecord)];
    };
    // 32 KiB a block: below the size the allocator maps fresh pages for, so blocks come from
    // memory it has used before.
    static constexpr std::size_t kRoomsPerBlock = 64;

    std::vector<std::unique_ptr<Room[]>> blocks_;
    Room* unused_ = nullptr; // the rest of the last block, never handed out yet
    Room* blockEnd_ = nullptr;
    std::vector<void*> released_;
};

// Destroys a record and gives its memory back where it came from: a store's pool, or the heap
// for a record that a reader built there (no pool).
struct RecordDeleter {
    RecordPool* pool = nullptr;

    void operator()(WaypointRecord* record) const noexcept
    {
        if (!pool) {
            delete record;
            return;
        }
        record->~WaypointRecord();
        pool->release(record);
    }
};

using PooledRecord = std::unique_ptr<WaypointRecord, RecordDeleter>;

} // namespace wq
