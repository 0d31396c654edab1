/*
 * Checks the engine's log and the sink in memory that keeps its lines. Framework lines come from
 * log(), while platformLog() and logError() add lines with a tag and a priority; entries() returns
 * both kinds and frameworkLines() only the first. The sink and its echo to standard error are
 * shared by the whole process, so the fixture clears the one and restores the other around each
 * test. The last test reads the sink while another thread writes to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LogTest : public ::testing::Test {
protected:
    LogTest() { logsink::clear(); }
    ~LogTest() override {
        // Tests here switch the echo by hand, so it goes back to what the environment asks for: on
        // unless TIDYNEST_QUIET is set.
        logsink::setEcho(std::getenv("TIDYNEST_QUIET") == nullptr);
        logsink::clear();
    }
};

TEST_F(LogTest, FrameworkLinesArePrintfFormatted) {
    log("room %s has %d pieces, %.1f%% clean", "kitchen", 7, 42.5);
    log("second");
    EXPECT_THAT(logsink::frameworkLines(), ElementsAre("room kitchen has 7 pieces, 42.5% clean", "second"));
    // A copy, not a reference: entries() returns a temporary vector that is gone after this
    // statement.
    const LogEntry e = logsink::entries().front();
    EXPECT_FALSE(e.platform);
    EXPECT_TRUE(e.tag.empty());
}

TEST_F(LogTest, PlatformLinesKeepTagAndPriority) {
    platformLog(LogPriority::Warn, "bridge", "host said %d", 3);
    logError("store %s unreadable", "store.txt");
    const std::vector<LogEntry> entries = logsink::entries();
    ASSERT_EQ(entries.size(), 2u);
    const LogEntry& warn = entries[0];
    EXPECT_TRUE(warn.platform);
    EXPECT_EQ(warn.priority, LogPriority::Warn);
    EXPECT_EQ(warn.tag, "bridge");
    EXPECT_EQ(warn.text, "host said 3");
    const LogEntry& error = entries[1];
    EXPECT_EQ(error.priority, LogPriority::Error);
    EXPECT_EQ(error.tag, "engine");
    EXPECT_EQ(error.text, "store store.txt unreadable");
    EXPECT_TRUE(logsink::frameworkLines().empty()) << "platform lines are not framework lines";
}

TEST_F(LogTest, ContainsSearchesBothLogsAndClearEmptiesThem) {
    log("a framework line");
    platformLog(LogPriority::Info, "tag", "a platform line");
    EXPECT_TRUE(logsink::contains("framework"));
    EXPECT_TRUE(logsink::contains("platform"));
    EXPECT_FALSE(logsink::contains("neither"));
    logsink::clear();
    EXPECT_TRUE(logsink::entries().empty());
    EXPECT_FALSE(logsink::contains("framework"));
}

TEST_F(LogTest, LongLinesArriveWhole) {
    // 5000 characters, so that formatting through a small fixed buffer would cut the line and lose
    // the final "!".
    const std::string longText(5000, 'x');
    log("%s!", longText.c_str());
    EXPECT_EQ(logsink::frameworkLines().front(), longText + "!");
}

TEST_F(LogTest, LinesAlsoGoToStandardErrorUnlessMuted) {
    logsink::setEcho(true);
    ::testing::internal::CaptureStderr();
    log("to stderr %d", 1);
    platformLog(LogPriority::Debug, "host", "tagged");
    // The echo goes off while standard error is still being captured, so a muted line that leaked
    // out would show up in the captured text.
    logsink::setEcho(false);
    log("muted");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("to stderr 1\n"));
    EXPECT_THAT(err, HasSubstr("host: tagged\n"));
    EXPECT_THAT(err, ::testing::Not(HasSubstr("muted")));
    EXPECT_TRUE(logsink::contains("muted")) << "muting stderr keeps the in-memory sink";
}

// A host callback thread logs while the main thread reads the sink: every reader sees whole lines,
// and none reads storage the writer is moving (the sink grows, and drops its oldest half at its
// cap, under the readers' feet). Run under the sanitizers, a reader that skips the writer's lock
// is a use-after-free or a data race.
TEST_F(LogTest, ReadersOnOneThreadAndAWriterOnAnotherSeeWholeLines) {
    logsink::setEcho(false);
    constexpr int kLines = 250000;  // past the sink's cap twice
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kLines; ++i) {
            // Odd numbers go to the framework log and even ones to the platform log, so the sink
            // takes 125000 lines of each kind.
            if (i % 2)
                log("callback line %d", i);
            else
                platformLog(LogPriority::Info, "host", "callback line %d", i);
        }
        // Set after the last line is written, so a reader that sees it can stop.
        done = true;
    });
    int reads = 0;
    bool wholeLines = true;
    // Reads as long as the writer runs, and at least three times even if the writer finishes
    // first.
    while (!done || reads < 3) {
        const std::vector<LogEntry> copy = logsink::entries();
        // rfind with position 0 matches only at the start of the text. The flag gathers the
        // outcome so that a broken sink gives one failure, not one for each line.
        for (const LogEntry& e : copy) wholeLines = wholeLines && e.text.rfind("callback line ", 0) == 0;
        for (const std::string& line : logsink::frameworkLines())
            wholeLines = wholeLines && line.rfind("callback line ", 0) == 0;
        // These two calls add no check of their own; they touch the sink's lines and its echo
        // setting while the writer uses them.
        logsink::contains("never written");
        logsink::setEcho(false);
        ++reads;
    }
    // Must come before the checks below: a std::thread destroyed while still joinable ends the
    // whole program.
    writer.join();
    EXPECT_TRUE(wholeLines);
    // The cap drops the oldest lines, so the newest one must still be there.
    EXPECT_TRUE(logsink::contains("callback line " + std::to_string(kLines - 1)));
    EXPECT_GT(reads, 3);
}

}  // namespace
}  // namespace engine
