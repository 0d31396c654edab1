// placeholder_sounds <list> <outdir>: synthesises every sound of the list and encodes it as MP3
// into <outdir>/sounds, so the game finds the names and the format of its packaged sounds.
// Only sounds whose list line changed, or whose file is missing, are made again; a newer
// generator remakes everything. <outdir>/sounds.made remembers which line each file came from.
//
// A list line is  name|seconds|voice|hz|steps  where voice picks the recipe below, hz its base
// pitch and steps (semitones above hz, separated by spaces) the notes of chimes.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "sounds/Song.h"
#include "sounds/Synth.h"

namespace fs = std::filesystem;
using namespace sound;

namespace {

constexpr int kBitrate = 96;
// Each sound peaks near -7 dBFS before encoding, so that, with the few percent the MP3 round trip
// adds, it stays under -6 dBFS decoded, and two played at once (the play button starts two
// sparkles) stay under full scale.
constexpr float kPeak = 0.45f;
// The music plays under everything else: its peak is 10 dB under the effects' (-17 dBFS).
constexpr float kMusicPeak = 0.14f;
// The longest sound the list may ask for: music of a few minutes.
constexpr double kLongestSeconds = 600;
constexpr int kExitUsage = 64;
constexpr int kExitBadList = 65;
constexpr int kExitCannotWrite = 73;

struct Sound {
    std::string name, voice, line;
    double seconds = 0, hz = 0;
    std::vector<double> steps;
};

// The background music (sounds/Song.h).
void music(const Sound& s, Samples& out) { song(s.seconds, s.hz, out); }

// A sparkle: the steps struck one after another, bright and ringing.
void chime(const Sound& s, Samples& out) {
    const double gap = s.seconds / static_cast<double>(s.steps.size() + 2);
    for (std::size_t n = 0; n < s.steps.size(); ++n)
        addBell(out, n * gap, noteHz(s.hz, s.steps[n]), 0.18, 0.6f, {{1, 1.0f}, {2.76, 0.35f}, {5.4, 0.15f}});
}

// A button click: a tick of noise over a short high ping.
void click(const Sound& s, Samples& out) {
    Noise noise;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(std::exp(-t / 0.004) * noise.next() * 0.6 +
                                    std::exp(-t / 0.03) * std::sin(2 * kPi * s.hz * t));
    }
}

// A pop that rises in pitch, like a button springing back.
void blip(const Sound& s, Samples& out) {
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, p = t / s.seconds;
        phase += 2 * kPi * s.hz * (1 + 0.8 * p) / kRate;
        out[i] = static_cast<float>(std::sin(phase) * std::sin(kPi * p));
    }
}

// Something falling into a bin: a falling whistle and rustle, then a dull thud.
void drop(const Sound& s, Samples& out) {
    Noise noise;
    double phase = 0;
    const double fall = s.seconds * 0.55;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (t < fall) {
            const double p = t / fall;
            phase += 2 * kPi * s.hz * (4 - 3 * p) / kRate;
            out[i] = static_cast<float>((0.5 * std::sin(phase) + 0.25 * noise.next()) * std::sin(kPi * p));
        }
    }
    addBell(out, fall, s.hz / 2, 0.08, 1.2f, {{1, 1.0f}, {1.5, 0.4f}});
}

// Scrubbing: soft noise that swells and fades a few times.
void rub(const Sound& s, Samples& out) {
    Noise noise;
    float low = 0, lower = 0;
    const double strokes = std::max(1.0, std::round(s.seconds * s.hz / 100));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = static_cast<double>(i) / static_cast<double>(out.size());
        low += 0.25f * (noise.next() - low);
        lower += 0.02f * (low - lower);
        out[i] = static_cast<float>((low - lower) * std::pow(std::sin(kPi * p * strokes), 2));
    }
}

// A hollow wooden knock: a pitch that drops fast under a tick.
void knock(const Sound& s, Samples& out) {
    Noise noise;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * s.hz * (1 + 0.5 * std::exp(-t / 0.01)) / kRate;
        out[i] = static_cast<float>(std::exp(-t / 0.05) * std::sin(phase) +
                                    std::exp(-t / 0.003) * 0.4 * noise.next());
    }
}

const std::map<std::string, void (*)(const Sound&, Samples&)>& recipes() {
    static const std::map<std::string, void (*)(const Sound&, Samples&)> r = {
        {"song", music}, {"chime", chime}, {"click", click}, {"blip", blip},
        {"drop", drop},  {"rub", rub},     {"knock", knock}};
    return r;
}

Samples synthesise(const Sound& s) {
    Samples out(static_cast<std::size_t>(s.seconds * kRate), 0.0f);
    recipes().at(s.voice)(s, out);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0 ? (s.voice == "song" ? kMusicPeak : kPeak) / peak : 0;
    const std::size_t fade = std::min<std::size_t>(out.size(), kRate / 200);  // no click at the end
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= gain;
        if (i + fade >= out.size()) out[i] *= static_cast<float>(out.size() - i) / static_cast<float>(fade);
    }
    return out;
}

bool encodeMp3(const Samples& samples, std::vector<unsigned char>& mp3) {
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_brate(lame, kBitrate);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    mp3.assign(pcm.size() * 5 / 4 + 7200, 0);
    const int body = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                        mp3.data(), static_cast<int>(mp3.size()));
    const int tail =
        body < 0 ? -1 : lame_encode_flush(lame, mp3.data() + body, static_cast<int>(mp3.size()) - body);
    lame_close(lame);
    if (body < 0 || tail < 0) return false;
    mp3.resize(static_cast<std::size_t>(body + tail));
    return true;
}

bool parseLine(const std::string& line, Sound& s, std::string& error) {
    std::vector<std::string> f(1);
    for (char c : line) {
        if (c == '|')
            f.emplace_back();
        else
            f.back() += c;
    }
    if (f.size() != 5) return error = "expected name|seconds|voice|hz|steps", false;
    s.name = f[0];
    s.voice = f[2];
    s.line = line;
    try {
        s.seconds = std::stod(f[1]);
        s.hz = std::stod(f[3]);
    } catch (...) {
        return error = "seconds and hz must be numbers", false;
    }
    std::stringstream steps(f[4]);
    for (double v; steps >> v;) s.steps.push_back(v);
    if (s.name.empty() || s.name.find('/') != std::string::npos) return error = "bad file name", false;
    if (!recipes().count(s.voice)) return error = "unknown voice \"" + s.voice + "\"", false;
    if (!(s.seconds > 0 && s.seconds <= kLongestSeconds) || !(s.hz > 0))
        return error = "seconds or hz out of range", false;
    if (s.voice == "chime" && s.steps.empty()) return error = "a " + s.voice + " needs steps", false;
    return true;
}

std::map<std::string, std::string> readRecord(const fs::path& record) {
    std::map<std::string, std::string> made;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        if (auto bar = line.find('|'); bar != std::string::npos) made[line.substr(0, bar)] = line;
    return made;
}

bool generatorIsNewer(const fs::path& record) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return true;
    const auto selfTime = fs::last_write_time(self, ec);
    if (ec) return true;
    const auto recordTime = fs::last_write_time(record, ec);
    return ec || selfTime > recordTime;
}

bool writeFile(const fs::path& target, const std::vector<unsigned char>& bytes) {
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: placeholder_sounds <sounds.txt> <outdir>\n");
        return kExitUsage;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "placeholder_sounds: cannot read %s\n", argv[1]);
        return kExitBadList;
    }
    std::vector<Sound> sounds;
    int number = 0;
    for (std::string line; std::getline(list, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        Sound s;
        std::string error;
        if (!parseLine(line, s, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, error.c_str());
            return kExitBadList;
        }
        sounds.push_back(std::move(s));
    }

    const fs::path dir = fs::path(argv[2]) / "sounds";
    const fs::path record = fs::path(argv[2]) / "sounds.made";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const bool remakeAll = generatorIsNewer(record);
    const auto made = readRecord(record);

    int remade = 0;
    for (const Sound& s : sounds) {
        const fs::path target = dir / s.name;
        auto was = made.find(s.name);
        if (!remakeAll && was != made.end() && was->second == s.line && fs::exists(target)) continue;
        std::vector<unsigned char> mp3;
        if (!encodeMp3(synthesise(s), mp3) || !writeFile(target, mp3)) {
            std::fprintf(stderr, "placeholder_sounds: cannot make %s\n", target.c_str());
            return kExitCannotWrite;
        }
        ++remade;
    }

    std::ofstream out(record, std::ios::trunc);
    for (const Sound& s : sounds) out << s.line << '\n';
    if (!out) {
        std::fprintf(stderr, "placeholder_sounds: cannot write %s\n", record.c_str());
        return kExitCannotWrite;
    }
    std::printf("placeholder_sounds: %d of %zu sounds made\n", remade, sounds.size());
    return 0;
}
