// The picture decoder's thread yields to the loop: it runs at a lower scheduling priority (a
// nice value of its own) under a name of its own, and decodes embedded images from their bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/picture/DecodeWorker.h"
#include "tests/support/HostileFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::picture::DecodeWorker;

// The nice value of this process's thread named `name`, from /proc; -100 when there is none.
int niceOfThread(const std::string& name) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // Fields after the command's closing parenthesis; the nice value is the 19th field.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i)
            if (i == 19) return std::stoi(field);
    }
    return -100;
}

TEST(DecodeWorker, DecodesOnAThreadOfItsOwnAtALowerPriority) {
#if !defined(__linux__)
    GTEST_SKIP() << "thread priorities are set on Linux and Android";
#endif
    DecodeWorker worker;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        hostile::gzip(hostile::solidTiff(8, 8, 3, {1, 2, 3})));
    worker.submit({engine::PictureName("embedded texture of priority.plist"), {}, bytes, {}, {}});
    worker.waitUntilIdle();
    std::vector<DecodeWorker::Result> taken;
    worker.takeFinished(taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken[0].embedded);
    EXPECT_TRUE(taken[0].picture.ok()) << taken[0].picture.refusal;
    EXPECT_EQ(taken[0].picture.image.width, 8);
    errno = 0;
    const int ours = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    EXPECT_EQ(niceOfThread(DecodeWorker::kThreadName), std::min(ours + DecodeWorker::kNice, 19));
}

// An embedded image of w x h zero pixels, as a job that says what it decodes to.
DecodeWorker::Job zeroJob(const char* key, std::uint32_t w, std::uint32_t h) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(hostile::gzip(hostile::zeroPng(w, h)));
    return {engine::PictureName(key), {}, bytes, {}, {}, std::uint64_t{w} * h * 4};
}

std::vector<std::string> keysOf(const std::vector<DecodeWorker::Result>& results) {
    std::vector<std::string> keys;
    for (const auto& r : results) keys.push_back(r.key.str());
    return keys;
}

TEST(DecodeWorker, DecodesTheLargestFirst) {
    DecodeWorker worker;
    worker.setMostWaiting(0);  // nothing starts while they are told
    worker.submit(zeroJob("small", 8, 8));
    worker.submit(zeroJob("large", 64, 64));
    worker.submit(zeroJob("middle", 32, 32));
    worker.submit(zeroJob("also middle", 32, 32));
    worker.setMostWaiting(SIZE_MAX);
    worker.waitUntilIdle();
    std::vector<DecodeWorker::Result> taken;
    worker.takeFinished(taken);
    EXPECT_EQ(keysOf(taken), (std::vector<std::string>{"large", "middle", "also middle", "small"}))
        << "the largest first, the equal in the order told";
}

// No picture starts that would take the bytes decoded and not yet textures past the limit, counting
// those taken and held elsewhere, unless nothing is on its way.
TEST(DecodeWorker, StartsNoPictureThatWouldTakeTooMuchOnItsWay) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    DecodeWorker worker;
    worker.setMostWaiting(SIZE_MAX, 4 * kMiB);
    for (const char* key : {"first", "second", "third"})
        worker.submit(zeroJob(key, 800, 600));  // 1.8 MiB each
    worker.waitUntilIdle();
    worker.setHeldElsewhere(3 * kMiB);  // the two, taken now and not yet textures
    std::vector<DecodeWorker::Result> taken;
    worker.takeFinished(taken);
    EXPECT_EQ(keysOf(taken), (std::vector<std::string>{"first", "second"}))
        << "a third would be 5.5 MiB on its way";
    worker.waitUntilIdle();
    worker.takeFinished(taken);
    EXPECT_TRUE(taken.empty()) << "held elsewhere, they still count";
    worker.setHeldElsewhere(0);
    worker.waitUntilIdle();
    worker.takeFinished(taken);
    EXPECT_EQ(keysOf(taken), std::vector<std::string>{"third"});
    worker.submit(zeroJob("alone larger than the limit", 2000, 1000));
    worker.waitUntilIdle();
    worker.takeFinished(taken);
    EXPECT_EQ(taken.size(), 1u) << "nothing else on its way: it goes";
}

}  // namespace
