// The one memory policy: what pictures free is given back between frames once it comes to a
// megabyte, and at once when the system asks.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/picture/DecodedImage.h"
#include "engine/render/MemoryReturn.h"
#include "tests/support/ProcessMemory.h"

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

// A picture is decoded on the worker's thread and freed on the loop's once its texture holds it.
// Freed, its pixels must leave the process, whichever thread frees them and whatever the
// allocator has learnt from earlier pictures (glibc keeps a block freed at the top of a worker
// thread's heap, which malloc_trim does not give back).
TEST(MemoryReturn, ADecodedPictureFreedOnAnotherThreadLeavesTheProcess) {
#if defined(__GLIBC__) && !defined(TIDYNEST_UNDER_ASAN) && !defined(TIDYNEST_UNDER_TSAN)
    constexpr int kWidth = 1280, kHeight = 768;  // a full-screen picture: 3.75 MiB
    engine::picture::DecodedImage kept;
    std::thread worker([&kept] {
        // An earlier picture, decoded and freed here: glibc then serves pictures of this size
        // from the thread's heap instead of mapping each on its own.
        engine::picture::DecodedImage earlier;
        ASSERT_TRUE(engine::picture::allocatePixels(earlier, kWidth, kHeight,
                                                    engine::picture::PixelFormat::Rgba8888));
        std::memset(earlier.pixels.get(), 1, earlier.bytes());
        earlier = {};
        ASSERT_TRUE(
            engine::picture::allocatePixels(kept, kWidth, kHeight, engine::picture::PixelFormat::Rgba8888));
        std::memset(kept.pixels.get(), 2, kept.bytes());
    });
    worker.join();
    const long holding = harness::residentBytes();
    kept = {};
    engine::MemoryReturn memory;
    memory.now();
    const long after = harness::residentBytes();
    EXPECT_LT(after, holding - 3 * 1024 * 1024)
        << "resident " << holding / 1024 << " KiB holding the picture, " << after / 1024 << " KiB after";
#else
    GTEST_SKIP() << "glibc's allocator only, without a sanitizer's";
#endif
}
