// The one memory policy: what pictures free is given back between frames once it comes to a
// megabyte, and at once when the system asks.
#include <gtest/gtest.h>

#include "engine/render/MemoryReturn.h"

namespace {

TEST(MemoryReturn, GivesBackBetweenFramesOnlyWhatIsWorthIt) {
    engine::MemoryReturn memory;
    memory.freed(engine::MemoryReturn::kWorthGivingBack / 2);
    memory.betweenFrames();
    EXPECT_EQ(memory.givenBack(), 0u) << "half a megabyte waits";
    memory.freed(engine::MemoryReturn::kWorthGivingBack / 2);
    EXPECT_EQ(memory.givenBack(), 0u) << "only between frames";
    memory.betweenFrames();
    EXPECT_EQ(memory.givenBack(), 1u);
    EXPECT_EQ(memory.pending(), 0u);
    memory.betweenFrames();
    EXPECT_EQ(memory.givenBack(), 1u) << "nothing freed since";
    memory.now();
    EXPECT_EQ(memory.givenBack(), 2u) << "asked for: at once";
}

}  // namespace
