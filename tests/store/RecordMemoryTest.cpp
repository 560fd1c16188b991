#include "store/RecordMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wq {

// The sanitizer build's leak check tells whether room prepared and never built on is given back.
TEST(RecordMemory, BuildsInPreparedRoomAndGivesUnusedRoomBack)
{
    RecordPool pool;
    RecordMemory memory(pool);
    memory.prepare();
    PooledRecord built = memory.build([] {
        WaypointRecord record;
        record.Name = QStringLiteral("Fuel");
        return record;
    });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name, "Fuel");
    EXPECT_EQ(built->Symbol, kDefaultSymbol);

    PooledRecord unprepared = memory.build([] { return WaypointRecord{}; });
    EXPECT_NE(unprepared.get(), built.get()) << "each build takes room of its own";
    memory.prepare();
}

TEST(RecordPool, HandsOutRoomOfItsOwnAndReusesWhatComesBack)
{
    RecordPool pool;
    std::vector<void*> rooms;
    for (int i = 0; i < 200; ++i) // more than one block
        rooms.push_back(pool.allocate());
    std::vector<void*> distinct = rooms;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (void* room : rooms)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % alignof(WaypointRecord), 0u);

    pool.release(rooms[7]);
    EXPECT_EQ(pool.allocate(), rooms[7]) << "room given back is used again before new room";
    for (void* room : rooms)
        pool.release(room);
}

} // namespace wq
