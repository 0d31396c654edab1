// The recording file: what is written reads back the same, and a damaged file is refused with
// the line that is wrong.
#include <fstream>
#include <iterator>

#include "desktop/Recording.h"
#include "harness/Files.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop::InputEvent;

// Checks desktop::RecordingWriter and desktop::readRecording against each other through files in a
// temporary folder. The round trips build events with pointerAt() and plain(), pass them through
// open(), add() and end(), and compare what is read back. Texts written by hand cover the limits
// and the damage, the latter as a table behind one parameterised test. The format they share is a
// few header lines, then one line for each input led by its frame number, then an end line that
// may be absent.
InputEvent pointerAt(std::uint64_t frame, engine::TouchPhase phase, int id, engine::FramePoint p) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.id = id;
    e.point = p;
    return e;
}

// An event without a pointer. Phase, id and point keep their defaults, so comparing whole events
// still works after a round trip; code stays 0 for kinds given none, such as Background.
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
    // Two events share frame 3, so the order rule allows equal frames and refuses only a step
    // back. Values such as 0.1f have no exact binary form, so they come back equal only if enough
    // digits are written.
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
        // The inner block destroys the writer before the file is read.
        desktop::RecordingWriter w;
        // The store goes in as one text with line breaks and comes back as separate lines without
        // them.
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
    // The end frame is kept apart from the events: the last input is at 12, the session ran on to
    // 20.
    EXPECT_EQ(r.endFrame, std::optional<std::uint64_t>(20));
}

// A recording that went through an editor on another system comes back with CRLF line ends.
TEST(RecordingFile, CrlfLineEndsReadTheSameAsPlainOnes) {
    desktop_test::TempDir dir;
    const std::string lf = dir.file("lf.txt"), crlf = dir.file("crlf.txt");
    {
        desktop::RecordingWriter w;
        ASSERT_TRUE(w.open(lf, 7, {1136, 640}, "/art", "tidynest-store 1\nend 0 0\n"));
        w.add(pointerAt(2, engine::TouchPhase::Began, 1, {3.5f, 4.25f}));
        w.add(plain(3, InputEvent::Kind::Key, 6));
        w.end(9);
    }
    std::string text = harness::readFile(lf);
    std::string converted;
    // Only the line feeds change, so any difference between the two readings comes from the line
    // ends.
    for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Binary mode keeps the library from translating the line ends again on systems that do so.
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(crlf, std::ios::binary) << converted;

    desktop::Recording a, b;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(lf, a, error)) << error;
    ASSERT_TRUE(desktop::readRecording(crlf, b, error)) << error;
    EXPECT_EQ(b.seed, a.seed);
    EXPECT_EQ(b.window, a.window);
    // A carriage return left on the line would show up here as the last character of the path.
    EXPECT_EQ(b.artwork, "/art");
    EXPECT_EQ(b.storeLines, a.storeLines);
    EXPECT_EQ(b.events, a.events);
    EXPECT_EQ(b.endFrame, a.endFrame);
}

// The largest window --size takes and the last frame a recording may hold are still read.
TEST(RecordingFile, TheLargestWindowAndTheLastFrameAreAccepted) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    const std::string last = std::to_string(desktop::kMaxFrame);
    // There is no artwork or store line, so both may be left out. The key and the end share the
    // last frame, which is allowed: the end must only not come before an input.
    std::ofstream(path) << "tidynest-recording 1\nseed 4294967295\nwindow 16384 16384\n"
                        << last << " key 6\n"
                        << last << " end\n";
    desktop::Recording r;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(path, r, error)) << error;
    EXPECT_EQ(r.seed, 4294967295u);
    EXPECT_EQ(r.window, (engine::Size{16384, 16384}));
    EXPECT_EQ(r.endFrame, std::optional<std::uint64_t>(desktop::kMaxFrame));
}

TEST(RecordingFile, ASessionThatNeverClosedStillReadsUpToItsLastInput) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    {
        // The reader runs inside this block, while the writer is still open, so the test can't
        // lean on anything the writer's destructor does.
        desktop::RecordingWriter w;
        ASSERT_TRUE(w.open(path, 1, {1136, 640}, "", ""));
        w.add(plain(7, InputEvent::Kind::Key, 6));
        // No end(): the process died here. Every line so far is on disk already.
        desktop::Recording r;
        std::string error;
        ASSERT_TRUE(desktop::readRecording(path, r, error)) << error;
        EXPECT_EQ(r.events.size(), 1u);
        // A missing end frame is not an error; it is how a reader tells a session that was cut off
        // from one that was closed.
        EXPECT_FALSE(r.endFrame.has_value());
    }
}

// A damaged file and a piece of the message it must give. Where the complaint starts with a number
// between colons, that is the line at fault, counted from 1.
struct BadFile {
    std::string name, text, complaint;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class DamagedRecording : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedRecording, IsRefusedNamingTheLine) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    // The stream is a temporary that closes here, before the reader opens the same path.
    std::ofstream(path) << GetParam().text;
    desktop::Recording r;
    std::string error;
    EXPECT_FALSE(desktop::readRecording(path, r, error));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().complaint));
}

const char* kHead = "tidynest-recording 1\nseed 1\nwindow 1136 640\n";

// NoSeed expects no line number, as a line that is absent has none. LargestNumberEnd is 2^64 - 1,
// which still fits an unsigned 64-bit number, so only the range check can refuse it;
// FrameOverflows doesn't fit at all. The upper limit, 5184000, is one day at 60 frames a second:
// 24 * 60 * 60 * 60.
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
        BadFile{"EndBeforeInputs", std::string(kHead) + "5 key 6\n4 end\n", ":5: the end comes before"},
        // A minus sign read into an unsigned frame number would wrap to a frame the replay never reaches.
        BadFile{"NegativeFrame", std::string(kHead) + "-5 down 0 100 100\n", ":4: the frame number \"-5\""},
        BadFile{"NegativeEnd", std::string(kHead) + "-1 end\n", ":4: the frame number \"-1\""},
        BadFile{"PlusSignedFrame", std::string(kHead) + "+5 key 6\n", ":4: the frame number \"+5\""},
        BadFile{"LargestNumberEnd", std::string(kHead) + "18446744073709551615 end\n",
                ":4: the frame number \"18446744073709551615\" is not a whole number from 0 to 5184000"},
        BadFile{"FrameOverflows", std::string(kHead) + "99999999999999999999999 key 6\n",
                ":4: the frame number"},
        BadFile{"FramePastADay", std::string(kHead) + "5184001 key 6\n", ":4: the frame number \"5184001\""},
        BadFile{"FractionalFrame", std::string(kHead) + "4.5 key 6\n", ":4: the frame number \"4.5\""},
        // A window no --size allows: a 37 GiB frame, or one whose byte count overflows.
        BadFile{"HugeWindow", "tidynest-recording 1\nseed 1\nwindow 99999 99999\n",
                ":3: window wants two sizes from 1 to 16384, not \"99999 99999\""},
        BadFile{"IntMaxWindow", "tidynest-recording 1\nseed 1\nwindow 2147483647 2147483647\n", ":3: window"},
        BadFile{"WindowJustTooTall", "tidynest-recording 1\nseed 1\nwindow 1136 16385\n", ":3: window"},
        BadFile{"WindowBeyondInt", "tidynest-recording 1\nseed 1\nwindow 99999999999 640\n", ":3: window"},
        BadFile{"NegativeWindow", "tidynest-recording 1\nseed 1\nwindow -1136 640\n", ":3: window"},
        BadFile{"WindowWithAThirdSize", "tidynest-recording 1\nseed 1\nwindow 1136 640 480\n", ":3: window"},
        BadFile{"NegativeSeed", "tidynest-recording 1\nseed -1\nwindow 1136 640\n", ":2: seed wants"},
        BadFile{"SeedPast32Bits", "tidynest-recording 1\nseed 4294967296\nwindow 1136 640\n",
                ":2: seed wants"}),
    [](const auto& info) { return info.param.name; });

// What a reader would refuse is never written: the file ends as a session that died does.
TEST(RecordingFile, ASessionPastTheLongestRecordingStopsRecordingWithOneLine) {
    desktop_test::TempDir dir;
    const std::string path = dir.file("r.txt");
    // The log is shared by the tests in the process, so it is emptied before its lines are
    // counted.
    engine::logsink::clear();
    {
        desktop::RecordingWriter w;
        ASSERT_TRUE(w.open(path, 1, {1136, 640}, "", ""));
        w.add(plain(5, InputEvent::Kind::Key, 6));
        // The limit itself is still written; the next call, one frame later, is the first to be
        // dropped.
        w.add(plain(desktop::kMaxFrame, InputEvent::Kind::Background));
        w.add(plain(desktop::kMaxFrame + 1, InputEvent::Kind::Foreground));
        w.add(plain(desktop::kMaxFrame + 2, InputEvent::Kind::Key, 6));
        // Once recording has stopped the end is dropped too. Written, it would carry a frame
        // number past the limit and make the whole file unreadable.
        w.end(desktop::kMaxFrame + 3);
    }
    desktop::Recording r;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(path, r, error)) << error;
    // The inputs at frame 5 and at kMaxFrame.
    EXPECT_EQ(r.events.size(), 2u);
    EXPECT_FALSE(r.endFrame.has_value());
    int lines = 0;
    // Each comparison adds 0 or 1, which counts the matching lines; contains() would not notice a
    // repeat.
    for (const auto& e : engine::logsink::entries()) lines += e.text.find("stops here") != std::string::npos;
    // Three calls went past the limit, two add() and one end(), yet only one line may be logged.
    EXPECT_EQ(lines, 1);
}

TEST(RecordingFile, AnUnwritablePathIsReportedAndNothingIsRecorded) {
    engine::logsink::clear();
    desktop::RecordingWriter w;
    // The folder doesn't exist, so opening fails whatever rights the user running the tests has.
    EXPECT_FALSE(w.open("/no/such/folder/r.txt", 1, {1136, 640}, "", ""));
    EXPECT_FALSE(w.isOpen());
    // Callers may go on adding after a failed open() without checking isOpen() first.
    w.add(plain(1, InputEvent::Kind::Key, 6));  // harmless
    EXPECT_TRUE(engine::logsink::contains("cannot write the recording"));
}

}  // namespace
