// The one memory policy: what pictures free is given back at the end of a frame once it comes to
// a megabyte, and at once when the system asks.
#include <gtest/gtest.h>

#include "engine/render/MemoryReturn.h"

namespace {

TEST(MemoryReturn, GivesBackAtAFramesEndOnlyWhatIsWorthIt) {
    engine::MemoryReturn memory;
    memory.freed(engine::MemoryReturn::kWorthGivingBack / 2);
    memory.endFrame();
    EXPECT_EQ(memory.givenBack(), 0u) << "half a megabyte waits";
    memory.freed(engine::MemoryReturn::kWorthGivingBack / 2);
    EXPECT_EQ(memory.givenBack(), 0u) << "only at the frame's end";
    memory.endFrame();
    EXPECT_EQ(memory.givenBack(), 1u);
    EXPECT_EQ(memory.pending(), 0u);
    memory.endFrame();
    EXPECT_EQ(memory.givenBack(), 1u) << "nothing freed since";
    memory.now();
    EXPECT_EQ(memory.givenBack(), 2u) << "asked for: at once";
}

}  // namespace
