/*
 * Writes a session out as text and reads it back. RecordingWriter puts down the head in open, a
 * line per input in add and the closing frame in end; readRecording goes through such a file line
 * by line, checks the frame order and gives input lines to parseEvent, the counterpart of
 * formatEvent. The two directions must stay in step: a changed word or field order on one side
 * needs the same change on the other. The first line, seed and window are required when reading,
 * while the end line may be absent.
 */
#include "desktop/Recording.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "desktop/Options.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

// readRecording compares the first line with this exactly, so changing it makes existing
// recordings unreadable.
constexpr const char* kMagic = "tidynest-recording 1";

const char* phaseWord(engine::TouchPhase p) {
    switch (p) {
        case engine::TouchPhase::Began:
            return "down";
        case engine::TouchPhase::Moved:
            return "move";
        case engine::TouchPhase::Ended:
            return "up";
        case engine::TouchPhase::Cancelled:
            return "cancel";
    }
    return "?";
}

// The inverse of phaseWord. An unknown word leaves p untouched and returns false, which lets
// parseEvent go on to the other kinds of input.
bool phaseFromWord(const std::string& w, engine::TouchPhase& p) {
    if (w == "down")
        p = engine::TouchPhase::Began;
    else if (w == "move")
        p = engine::TouchPhase::Moved;
    else if (w == "up")
        p = engine::TouchPhase::Ended;
    else if (w == "cancel")
        p = engine::TouchPhase::Cancelled;
    else
        return false;
    return true;
}

// Nine significant digits read back to the same float.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// NaN fails v == v, and for an infinity v - v is NaN, not 0.
bool finite(float v) { return v == v && v - v == 0; }

// A whole word as a number: digits only for the unsigned types (no sign, so a minus cannot wrap),
// nothing before or after them, and in the type's range.
template <class T>
bool wholeNumber(const std::string& word, T& value) {
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool frameNumber(const std::string& word, std::uint64_t& frame) {
    return wholeNumber(word, frame) && frame <= kMaxFrame;
}

// Separates a bad frame number from an unknown word, so "-5 key 4" gets the message about the
// range. The cast is needed because std::isdigit is undefined for negative char values.
bool looksLikeANumber(const std::string& word) {
    return !word.empty() &&
           (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+');
}

// The words of a line after its first.
std::vector<std::string> wordsAfterFirst(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!words.empty()) words.erase(words.begin());
    return words;
}

// The rest of a line after its first word and one space.
std::string afterWord(const std::string& line, const std::string& word) {
    // Spaces inside the rest are kept, as a folder path may hold them. The size test covers a bare
    // "store", where substr(6) on five characters would throw.
    return line.size() > word.size() + 1 ? line.substr(word.size() + 1) : std::string();
}

}  // namespace

std::string formatEvent(const InputEvent& e) {
    std::string out = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case InputEvent::Kind::Pointer:
            // Frame 12, Began, id 0 at (100.5, 40) becomes "12 down 0 100.5 40".
            return out + phaseWord(e.phase) + " " + std::to_string(e.id) + " " + number(e.point.x) + " " +
                   number(e.point.y);
        case InputEvent::Kind::Key:
            return out + "key " + std::to_string(e.code);
        case InputEvent::Kind::Background:
            return out + "background";
        case InputEvent::Kind::Foreground:
            return out + "foreground";
    }
    return out;
}

bool parseEvent(const std::string& line, InputEvent& e) {
    std::istringstream in(line);
    // Keeps the point as decimal separator whatever global locale is set.
    in.imbue(std::locale::classic());
    std::string frame, word;
    // The frame is read as a word first so that frameNumber can refuse a sign; extracting straight
    // into an unsigned type would let "-1" wrap.
    if (!(in >> frame >> word) || !frameNumber(frame, e.frame)) return false;
    if (engine::TouchPhase p; phaseFromWord(word, p)) {
        e.kind = InputEvent::Kind::Pointer;
        e.phase = p;
        if (!(in >> e.id >> e.point.x >> e.point.y) || !finite(e.point.x) || !finite(e.point.y)) return false;
    } else if (word == "key") {
        e.kind = InputEvent::Kind::Key;
        if (!(in >> e.code)) return false;
    } else if (word == "background") {
        e.kind = InputEvent::Kind::Background;
    } else if (word == "foreground") {
        e.kind = InputEvent::Kind::Foreground;
    } else {
        return false;
    }
    std::string rest;
    // A word left over makes the line invalid, so "12 background x" is refused.
    return !(in >> rest);
}

bool readRecording(const std::string& path, Recording& out, std::string& error) {
    out = Recording{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot read " + path, false;
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    const std::string frameRange = "a whole number from 0 to " + std::to_string(kMaxFrame);
    bool seed = false, window = false;
    std::uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF line ends
        if (number == 1) {
            if (line != kMagic)
                return bad("not a Tidy Nest recording (the first line should be \"" + std::string(kMagic) +
                           "\")");
            continue;
        }
        // Tested before the line is looked at, so even a blank line after the end is refused.
        if (out.endFrame) return bad("nothing may follow the end line");
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string head, second;
        words >> head;
        if (head == "seed") {
            const auto args = wordsAfterFirst(line);
            if (args.size() != 1 || !wholeNumber(args[0], out.seed))
                return bad("seed wants one whole number from 0 to 4294967295");
            seed = true;
        } else if (head == "window") {
            const auto args = wordsAfterFirst(line);
            int w = 0, h = 0;
            if (args.size() != 2 || !wholeNumber(args[0], w) || !wholeNumber(args[1], h) || w <= 0 ||
                h <= 0 || w > kMaxWindowSide || h > kMaxWindowSide)
                return bad("window wants two sizes from 1 to " + std::to_string(kMaxWindowSide) + ", not \"" +
                           afterWord(line, head) + "\"");
            out.window = {static_cast<float>(w), static_cast<float>(h)};
            window = true;
        } else if (head == "artwork") {
            out.artwork = afterWord(line, head);
        } else if (head == "store") {
            out.storeLines.push_back(afterWord(line, head));
        } else if (std::uint64_t f = 0; looksLikeANumber(head) && !frameNumber(head, f)) {
            return bad("the frame number \"" + head + "\" is not " + frameRange);
        } else if (words >> second && second == "end") {
            // head is parsed here because the branch above skips frameNumber for a word that does
            // not start like a number: "abc end" arrives with f still 0 and is refused.
            if (!frameNumber(head, f) || words >> second) return bad("the end line is \"<frame> end\"");
            if (f < lastFrame) return bad("the end comes before the last input");
            out.endFrame = f;
        } else {
            // A fresh event for each line, since parseEvent leaves the fields its kind does not
            // use as they were.
            InputEvent e;
            if (!parseEvent(line, e)) return bad("cannot read this input: \"" + line + "\"");
            // Equal frames are fine, as several inputs can come before one frame: 3, 3, 5 passes,
            // 3, 2 does not.
            if (e.frame < lastFrame) return bad("inputs must come in frame order");
            lastFrame = e.frame;
            out.events.push_back(e);
        }
    }
    if (number == 0) return error = path + ": empty file, not a recording", false;
    // Checked only after the loop because the seed and window lines are accepted anywhere before
    // the end line; if one is repeated, the last counts.
    if (!seed || !window) return error = path + ": the seed or window line is missing", false;
    return true;
}

RecordingWriter::~RecordingWriter() {
    // Closes without writing an end line, so a session that never reached end() reads back with no
    // endFrame.
    if (file_) std::fclose(file_);
}

bool RecordingWriter::open(const std::string& path, std::uint32_t seed, engine::Size window,
                           const std::string& artwork, const std::string& storeText) {
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    if (!file_) {
        engine::logError("cannot write the recording \"%s\"; the session is not recorded", path.c_str());
        return false;
    }
    line(kMagic);
    line("seed " + std::to_string(seed));
    // Cast to int because the reader takes whole numbers only and would refuse a decimal point.
    line("window " + std::to_string(static_cast<int>(window.width)) + " " +
         std::to_string(static_cast<int>(window.height)));
    if (!artwork.empty()) line("artwork " + artwork);
    std::istringstream store(storeText);
    // An empty store line is written as "store " and comes back from afterWord as an empty string,
    // so the line count survives.
    for (std::string s; std::getline(store, s);) line("store " + s);
    return !failed_;
}

void RecordingWriter::add(const InputEvent& e) {
    // Frame 5184000 is still recorded and 5184001 stops the recording. The flag makes the message
    // appear once, and a writer that is closed or has failed logs nothing here.
    if (e.frame > kMaxFrame && !pastLongest_ && file_ && !failed_) {
        pastLongest_ = true;
        engine::logError("the session ran past a day of frames; the recording \"%s\" stops here",
                         path_.c_str());
    }
    if (!pastLongest_) line(formatEvent(e));
}

void RecordingWriter::end(std::uint64_t frame) {
    // Past the longest recording the file stays without an end line, as a session that died does.
    if (frame <= kMaxFrame && !pastLongest_) line(std::to_string(frame) + " end");
    if (file_) {
        std::fclose(file_);
        // Null marks the writer closed: the destructor will not close the file twice, and line()
        // ignores whatever comes later.
        file_ = nullptr;
    }
}

void RecordingWriter::line(const std::string& text) {
    if (!file_ || failed_) return;
    // The flush after each line hands it to the system, so a crash of the game does not lose it in
    // the buffer. After one failure failed_ stays set, so no later input is written behind a gap.
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
        failed_ = true;
        engine::logError("writing the recording \"%s\" failed; later inputs are not recorded", path_.c_str());
    }
}

}  // namespace desktop
