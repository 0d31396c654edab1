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

}  // namespace
