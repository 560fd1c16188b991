#include "store/RecordPool.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Released room is poisoned, so that a record used after it was removed still fails loudly.
#define WQ_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define WQ_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define WQ_POISON(address, size) ((void)(address), (void)(size))
#define WQ_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace wq {

void* RecordPool::allocate()
{
    if (!released_.empty()) {
        void* room = released_.back();
        released_.pop_back();
        WQ_UNPOISON(room, sizeof(Room));
        return room;
    }
    if (unused_ == blockEnd_)
        addBlock();
    return unused_++;
}

void RecordPool::addBlock()
{
    // Everything that can fail comes first, so that a failure leaves the pool as it was.
    std::unique_ptr<Room[]> block = std::make_unique_for_overwrite<Room[]>(kRoomsPerBlock);
    const std::size_t rooms = (blocks_.size() + 1) * kRoomsPerBlock;
    if (released_.capacity() < rooms)
        released_.reserve(std::max(rooms, 2 * released_.capacity()));
    blocks_.push_back(std::move(block));
    unused_ = blocks_.back().get();
    blockEnd_ = unused_ + kRoomsPerBlock;
}

void RecordPool::release(void* room) noexcept
{
    WQ_POISON(room, sizeof(Room));
    // Never allocates: allocate keeps room for every record the blocks can hold.
    released_.push_back(room);
}

} // namespace wq
