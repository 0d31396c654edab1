#pragma once
// A recording of the desktop runner's format (desktop/Recording.h) played into a real SDL frame
// loop from outside it, frame for frame: after each present, the inputs recorded before the next
// frame are pushed as SDL events, fingers as a device sends them (0..1 of the window), so the run
// is the recorded one however slow the machine. For the programs that drive a built game from
// outside: the Android graph's launcher, and the window runner measured on a virtual display.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fingerscript {

struct ScriptedInput {
    std::uint64_t frame = 0;
    Uint32 type = 0;  // SDL_FINGERDOWN / MOTION / UP, or SDL_KEYUP
    SDL_FingerID finger = 0;
    float x = 0, y = 0;  // frame pixels, as recorded; pushed as shares of the recording's frame
    SDL_Keycode key = 0;
};

struct Script {
    std::uint32_t seed = 0;
    int windowW = 0, windowH = 0;
    std::vector<ScriptedInput> inputs;
    std::uint64_t endFrame = 0;  // the recording's end line, 0 when it has none
    std::size_t next = 0;
};

inline bool readScript(const std::string& path, Script& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first, kind;
        words >> first;
        if (first == "tidynest-recording" || first == "store" || first == "artwork") continue;
        if (first == "seed") {
            words >> out.seed;
            continue;
        }
        if (first == "window") {
            words >> out.windowW >> out.windowH;
            continue;
        }
        ScriptedInput input;
        try {
            input.frame = std::stoull(first);
        } catch (...) {
            return error = path + ":" + std::to_string(number) + ": not an input line", false;
        }
        words >> kind;
        if (kind == "end") {
            out.endFrame = input.frame;
            break;
        }
        if (kind == "down" || kind == "move" || kind == "up" || kind == "cancel") {
            input.type = kind == "down" ? SDL_FINGERDOWN : kind == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
            long long id = 0;
            words >> id >> input.x >> input.y;
            input.finger = id;
        } else if (kind == "key") {
            input.type = SDL_KEYUP;
            input.key = SDLK_AC_BACK;
        } else {
            return error = path + ":" + std::to_string(number) + ": \"" + kind + "\" is not scripted here",
                   false;
        }
        if (!words) return error = path + ":" + std::to_string(number) + ": malformed", false;
        if (input.frame == 0)
            return error = path + ":" + std::to_string(number) + ": frame 0 comes before any present", false;
        out.inputs.push_back(input);
    }
    if (out.windowW <= 0 || out.windowH <= 0) return error = path + ": no window line", false;
    return true;
}

// Pushes the inputs that come before frame `frame` + 1, once `frame` frames are presented.
inline void pushInputsBefore(Script& script, std::uint64_t frame, const char* who) {
    while (script.next < script.inputs.size() && script.inputs[script.next].frame <= frame) {
        const ScriptedInput& in = script.inputs[script.next++];
        SDL_Event e{};
        e.type = in.type;
        if (in.type == SDL_KEYUP) {
            e.key.keysym.sym = in.key;
        } else {
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = in.finger;
            e.tfinger.x = in.x / static_cast<float>(script.windowW);
            e.tfinger.y = in.y / static_cast<float>(script.windowH);
            e.tfinger.pressure = 1;
        }
        if (SDL_PushEvent(&e) != 1)
            std::fprintf(stderr, "%s: cannot push an input: %s\n", who, SDL_GetError());
    }
}

}  // namespace fingerscript
