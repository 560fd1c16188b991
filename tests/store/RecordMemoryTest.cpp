#include "store/RecordMemory.h"

#include <gtest/gtest.h>

namespace wq {

// The sanitizer build's leak check tells whether memory prepared and never built on is let go.
TEST(RecordMemory, BuildsInPreparedMemoryAndLetsUnusedMemoryGo)
{
    RecordMemory memory;
    memory.prepare();
    std::unique_ptr<WaypointRecord> built = memory.build([] {
        WaypointRecord record;
        record.Name = QStringLiteral("Fuel");
        return record;
    });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name, "Fuel");
    EXPECT_EQ(built->Symbol, kDefaultSymbol);

    std::unique_ptr<WaypointRecord> unprepared = memory.build([] { return WaypointRecord{}; });
    EXPECT_NE(unprepared.get(), built.get()) << "each build takes memory of its own";
    memory.prepare();
}

} // namespace wq
