// The recording file: what is written reads back the same, and a damaged file is refused with
// the line that is wrong.
#include <fstream>

#include "desktop/Recording.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

using desktop::InputEvent;

InputEvent pointerAt(std::uint64_t frame, engine::TouchPhase phase, int id, engine::Vec2 p) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.id = id;
    e.point = p;
    return e;
}

InputEvent plain(std::uint64_t frame, InputEvent::Kind kind, int code = 0) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.code = code;
    return e;
}

TEST(RecordingFile, ReadsBackWhatWasWritten) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    const std::vector<InputEvent> events = {
        pointerAt(3, engine::TouchPhase::Began, 0, {10.5f, 20.25f}),
        pointerAt(3, engine::TouchPhase::Moved, 0, {11.123456f, 0.1f}),
        pointerAt(4, engine::TouchPhase::Ended, 0, {1135.0f, 639.999f}),
        pointerAt(5, engine::TouchPhase::Cancelled, 2, {0, 0}),
        plain(9, InputEvent::Kind::Key, 6),
        plain(10, InputEvent::Kind::Background),
        plain(12, InputEvent::Kind::Foreground),
    };
    {
        desktop::RecordingWriter w;
        ASSERT_TRUE(
            w.open(path, 99, {640, 1136}, "/art/here", "tidynest-store 1\nb VideoLock_2 1\nend 1 0\n"));
        for (const auto& e : events) w.add(e);
        w.end(20);
    }
    desktop::Recording r;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(path, r, error)) << error;
    EXPECT_EQ(r.seed, 99u);
    EXPECT_EQ(r.window, (engine::Size{640, 1136}));
    EXPECT_EQ(r.artwork, "/art/here");
    EXPECT_EQ(r.storeLines, (std::vector<std::string>{"tidynest-store 1", "b VideoLock_2 1", "end 1 0"}));
    EXPECT_EQ(r.events, events);  // points come back bit for bit
    EXPECT_EQ(r.endFrame, std::optional<std::uint64_t>(20));
}

TEST(RecordingFile, ASessionThatNeverClosedStillReadsUpToItsLastInput) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    {
        desktop::RecordingWriter w;
        ASSERT_TRUE(w.open(path, 1, {1136, 640}, "", ""));
        w.add(plain(7, InputEvent::Kind::Key, 6));
        // No end(): the process died here. Every line so far is on disk already.
        desktop::Recording r;
        std::string error;
        ASSERT_TRUE(desktop::readRecording(path, r, error)) << error;
        EXPECT_EQ(r.events.size(), 1u);
        EXPECT_FALSE(r.endFrame.has_value());
    }
}

struct BadFile {
    std::string name, text, complaint;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class DamagedRecording : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedRecording, IsRefusedNamingTheLine) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    std::ofstream(path) << GetParam().text;
    desktop::Recording r;
    std::string error;
    EXPECT_FALSE(desktop::readRecording(path, r, error));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().complaint));
}

const char* kHead = "tidynest-recording 1\nseed 1\nwindow 1136 640\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedRecording,
    ::testing::Values(
        BadFile{"Empty", "", "empty file"}, BadFile{"Foreign", "hello\n", ":1: not a Tidy Nest recording"},
        BadFile{"NoSeed", "tidynest-recording 1\nwindow 1136 640\n", "seed or window line is missing"},
        BadFile{"BadWindow", "tidynest-recording 1\nseed 1\nwindow 0 640\n", ":3: window"},
        BadFile{"UnknownInput", std::string(kHead) + "4 jump 0 1 2\n", ":4: cannot read this input"},
        BadFile{"PointWithoutY", std::string(kHead) + "4 down 0 1\n", ":4: cannot read this input"},
        BadFile{"ExtraWords", std::string(kHead) + "4 key 6 7\n", ":4: cannot read this input"},
        BadFile{"OutOfOrder", std::string(kHead) + "5 key 6\n4 key 6\n",
                ":5: inputs must come in frame order"},
        BadFile{"AfterTheEnd", std::string(kHead) + "5 end\n6 key 6\n", ":5: nothing may follow"},
        BadFile{"EndBeforeInputs", std::string(kHead) + "5 key 6\n4 end\n", ":5: the end comes before"}),
    [](const auto& info) { return info.param.name; });

TEST(RecordingFile, AnUnwritablePathIsReportedAndNothingIsRecorded) {
    engine::logsink::clear();
    desktop::RecordingWriter w;
    EXPECT_FALSE(w.open("/no/such/folder/r.txt", 1, {1136, 640}, "", ""));
    EXPECT_FALSE(w.isOpen());
    w.add(plain(1, InputEvent::Kind::Key, 6));  // harmless
    EXPECT_TRUE(engine::logsink::contains("cannot write the recording"));
}

}  // namespace
