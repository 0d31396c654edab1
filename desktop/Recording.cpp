#include "desktop/Recording.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace desktop {
namespace {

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

bool finite(float v) { return v == v && v - v == 0; }

// The rest of a line after its first word and one space.
std::string afterWord(const std::string& line, const std::string& word) {
    return line.size() > word.size() + 1 ? line.substr(word.size() + 1) : std::string();
}

}  // namespace

std::string formatEvent(const InputEvent& e) {
    std::string out = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case InputEvent::Kind::Pointer:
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
    in.imbue(std::locale::classic());
    std::string word;
    if (!(in >> e.frame >> word)) return false;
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
    return !(in >> rest);
}

bool readRecording(const std::string& path, Recording& out, std::string& error) {
    out = Recording{};
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    bool seed = false, window = false;
    std::uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kMagic)
                return bad("not a Tidy Nest recording (the first line should be \"" + std::string(kMagic) +
                           "\")");
            continue;
        }
        if (out.endFrame) return bad("nothing may follow the end line");
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string head, second;
        words >> head;
        if (head == "seed") {
            if (!(words >> out.seed)) return bad("seed wants a number");
            seed = true;
        } else if (head == "window") {
            int w = 0, h = 0;
            if (!(words >> w >> h) || w <= 0 || h <= 0) return bad("window wants two sizes above 0");
            out.window = {static_cast<float>(w), static_cast<float>(h)};
            window = true;
        } else if (head == "artwork") {
            out.artwork = afterWord(line, head);
        } else if (head == "store") {
            out.storeLines.push_back(afterWord(line, head));
        } else if (words >> second && second == "end") {
            std::uint64_t f = 0;
            std::istringstream frame(head);
            if (!(frame >> f) || !frame.eof() || words >> second)
                return bad("the end line is \"<frame> end\"");
            if (f < lastFrame) return bad("the end comes before the last input");
            out.endFrame = f;
        } else {
            InputEvent e;
            if (!parseEvent(line, e)) return bad("cannot read this input: \"" + line + "\"");
            if (e.frame < lastFrame) return bad("inputs must come in frame order");
            lastFrame = e.frame;
            out.events.push_back(e);
        }
    }
    if (number == 0) return error = path + ": empty file, not a recording", false;
    if (!seed || !window) return error = path + ": the seed or window line is missing", false;
    return true;
}

RecordingWriter::~RecordingWriter() {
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
    line("window " + std::to_string(static_cast<int>(window.width)) + " " +
         std::to_string(static_cast<int>(window.height)));
    if (!artwork.empty()) line("artwork " + artwork);
    std::istringstream store(storeText);
    for (std::string s; std::getline(store, s);) line("store " + s);
    return !failed_;
}

void RecordingWriter::add(const InputEvent& e) { line(formatEvent(e)); }

void RecordingWriter::end(std::uint64_t frame) {
    line(std::to_string(frame) + " end");
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void RecordingWriter::line(const std::string& text) {
    if (!file_ || failed_) return;
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
        failed_ = true;
        engine::logError("writing the recording \"%s\" failed; later inputs are not recorded", path_.c_str());
    }
}

}  // namespace desktop
