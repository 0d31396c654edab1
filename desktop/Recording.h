#pragma once
// A played session as a text file: what it started from (seed, window, artwork folder, the
// store as it was) and every input with the number of the frame it came before, so a replay
// that feeds the same inputs before the same frames reaches the same state.
//
//   tidynest-recording 1
//   seed 1234
//   window 1136 640
//   artwork /path/to/art          (only when one was given)
//   store <line of store.txt>     (the store file at the start, line by line)
//   <frame> down|move|up|cancel <id> <x> <y>     (pixels of the frame the window line sizes)
//   <frame> key <code>
//   <frame> background | foreground
//   <frame> end
//
// Frame numbers run from 0 to kMaxFrame; the window is at most kMaxWindowSide a side, as --size
// takes. Lines may end in CRLF (a file that went through an editor on another system).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Points.h"
#include "engine/input/Touch.h"

namespace desktop {

// A day of play at 60 frames a second: no session a child plays is longer, and a replay of a
// recording that claims more would run for ever. A session that runs past it stops recording.
inline constexpr std::uint64_t kMaxFrame = 60ull * 60 * 60 * 24;

struct InputEvent {
    enum class Kind { Pointer, Key, Background, Foreground };
    std::uint64_t frame = 0;
    Kind kind = Kind::Pointer;
    engine::TouchPhase phase = engine::TouchPhase::Began;  // Pointer
    int id = 0;                                            // Pointer
    engine::FramePoint point;                              // Pointer
    int code = 0;                                          // Key
    bool operator==(const InputEvent&) const = default;
};

struct Recording {
    std::uint32_t seed = 0;
    engine::Size window;
    std::string artwork;
    std::vector<std::string> storeLines;
    std::vector<InputEvent> events;         // in order
    std::optional<std::uint64_t> endFrame;  // absent when the session did not close cleanly
};

std::string formatEvent(const InputEvent& e);
// False when `line` is not one input line (a frame number out of range counts as not one).
bool parseEvent(const std::string& line, InputEvent& e);

// Reads a whole recording; false with `error` naming the line that is wrong.
bool readRecording(const std::string& path, Recording& out, std::string& error);

// Writes a recording as the session runs, a line at a time, so a session that crashes still
// leaves every input up to the crash.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates `path` and writes the head; false (with one log line) when it cannot.
    bool open(const std::string& path, std::uint32_t seed, engine::Size window, const std::string& artwork,
              const std::string& storeText);
    void add(const InputEvent& e);
    void end(std::uint64_t frame);
    bool isOpen() const { return file_ != nullptr; }

private:
    void line(const std::string& text);
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    bool pastLongest_ = false;  // the session ran past kMaxFrame: recording stopped
};

}  // namespace desktop
