// A session recorded while it is played (main screen, level screen, paging next twice) and
// played back from its file reaches the same state: the same card on show, the same log, the
// same frame drawn.
#include <cstdio>
#include <fstream>

#include "desktop/Recording.h"
#include "desktop/Replayer.h"
#include "engine/render/DrawList.h"
#include "engine/store/KeyValueStore.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/desktop/SessionFixture.h"

namespace {

using desktop_test::frames;
using desktop_test::tap;
using desktop_test::windowPointOf;

struct EndState {
    std::uint64_t framesRun = 0;
    int shownIndex = -1;
    std::vector<std::string> log;
    std::string drawn;  // every draw item: picture, place, opacity
    bool operator==(const EndState&) const = default;
};

void PrintTo(const EndState& s, std::ostream* os) {
    *os << "frame " << s.framesRun << ", card " << s.shownIndex << ", " << s.log.size() << " log lines";
}

EndState stateOf(desktop::Session& s, std::size_t logFrom) {
    EndState out;
    out.framesRun = s.framesRun();
    if (auto* level = desktop_test::screenAs<LevelScreen>(s)) out.shownIndex = level->shownIndex;
    out.log = desktop_test::frameworkLinesSince(logFrom);
    for (const auto& item : engine::buildDrawList(s.controller())) {
        char line[256];
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", item.picture.c_str(),
                      item.transform.a, item.transform.b, item.transform.c, item.transform.d,
                      item.transform.tx, item.transform.ty, item.alpha);
        out.drawn += line;
    }
    return out;
}

// Plays the way a person would with the mouse, recording to `file`.
EndState playAndRecord(const std::string& file, const std::string& storeFolder) {
    engine::SilentAudioPlayer audio;
    desktop::Session::Config config;
    config.window = desktop_test::kWindow;
    config.seed = 4242;
    config.storeFolder = storeFolder;
    desktop::Session s(config, audio, std::make_shared<desktop::StandInHost>(config.window, nullptr));
    EXPECT_TRUE(s.record(file));
    const std::size_t logFrom = engine::logsink::entries().size();
    s.launch();

    frames(s, 150);  // the main screen listens after 2 s
    auto* main = desktop_test::screenAs<MainScreen>(s);
    EXPECT_NE(main, nullptr);
    if (!main) return {};
    tap(s, windowPointOf(s.controller(), main->playButton));
    frames(s, 240);  // 0.5 s wait, 1 s fade, 2 s until the level screen listens
    auto* level = desktop_test::screenAs<LevelScreen>(s);
    EXPECT_NE(level, nullptr);
    if (!level) return {};
    tap(s, windowPointOf(s.controller(), level->nextButton));
    frames(s, 45);
    tap(s, windowPointOf(s.controller(), level->nextButton));
    frames(s, 70);
    s.finish();
    return stateOf(s, logFrom);
}

TEST(RecordAndReplay, AReplayedSessionReachesTheSameState) {
    desktop_test::TempDir dir;
    const std::string file = dir.file("session.txt");
    {
        // A store that already holds something, so the replay must start from it too: the
        // bedroom card is unlocked and drawn at full opacity.
        engine::KeyValueStore before(dir.file("store"));
        before.setBool("VideoLock_1", true);
        ASSERT_TRUE(before.flush());
    }
    const EndState played = playAndRecord(file, dir.file("store"));
    ASSERT_EQ(played.shownIndex, 2) << "the session should end on the third card";

    desktop::Recording recording;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(file, recording, error)) << error;
    EXPECT_EQ(recording.seed, 4242u);
    EXPECT_FALSE(recording.storeLines.empty());
    ASSERT_TRUE(recording.endFrame.has_value());

    desktop::Replayer replayer(recording);
    const std::size_t logFrom = engine::logsink::entries().size();
    replayer.run();
    EXPECT_TRUE(replayer.reachedEnd());
    const EndState replayed = stateOf(replayer.session(), logFrom);
    EXPECT_EQ(replayed.shownIndex, played.shownIndex);
    EXPECT_EQ(replayed.log, played.log);
    EXPECT_EQ(replayed.drawn, played.drawn);
    EXPECT_EQ(replayed, played);
}

TEST(RecordAndReplay, AReplayStopsEarlyWhenAskedAndLeavesTheRealStoreAlone) {
    desktop_test::TempDir dir;
    const std::string file = dir.file("session.txt");
    playAndRecord(file, dir.file("store"));
    desktop::Recording recording;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(file, recording, error)) << error;

    const std::string storeText = [&] {
        std::ifstream in(dir.file("store") + "/store.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    desktop::Replayer replayer(recording);
    replayer.run(100);
    EXPECT_EQ(replayer.session().framesRun(), 100u);
    EXPECT_FALSE(replayer.reachedEnd());
    EXPECT_NE(replayer.session().store().filePath(), dir.file("store") + "/store.txt");
    std::ifstream in(dir.file("store") + "/store.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), storeText);
}

}  // namespace
