// Runs the Android app's native graph (android/app/jni built with this machine's compiler) the
// way SDL's activity does: libtidynest.so opened with dlopen beside its own SDL2, SDL2_image and
// SDL2_mixer, entered through SDL_main. This program links only that SDL2.
//
//   android_launcher play LIBRARY [--script RECORDING] -- SDL_MAIN_ARGS...
//       Enters SDL_main. With a script (the desktop runner's --record format), each input is
//       pushed as an SDL finger event after the frame before the one it came before, so the
//       run is frame-exact however slow the machine. Prints what SDL2_image and SDL2_mixer were
//       asked to decode and how many failed.
//   android_launcher decode LIBRARY_FOLDER FOLDER...
//       Decodes every picture (.png), sound (.mp3) and particle texture (.plist, embedded
//       textureImageData, base64 and gzip/zlib) of the folders through that graph's SDL2_image
//       and SDL2_mixer.
//   android_launcher compare SHOT REFERENCE
//       The from-source build's screenshot against the Debian build's of the same frames.
//
// Exit status 0 when everything asked held; a line per fault otherwise.
#include <atomic>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <sched.h>
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- the frame-exact input script ---------------------------------------------------------------
struct ScriptedInput {
    std::uint64_t frame = 0;
    Uint32 type = 0;  // SDL_FINGERDOWN / MOTION / UP, or SDL_KEYUP
    SDL_FingerID finger = 0;
    float x = 0, y = 0;  // window pixels
    SDL_Keycode key = 0;
};

struct Script {
    int windowW = 0, windowH = 0;
    std::vector<ScriptedInput> inputs;
    std::size_t next = 0;
};

Script g_script;
std::uint64_t g_presented = 0;
bool g_scripted = false;
// Counted from whichever thread decodes (pictures may be decoded ahead on a worker).
std::atomic<int> g_decodedPictures = 0, g_failedPictures = 0, g_decodedSounds = 0, g_failedSounds = 0;

bool readScript(const std::string& path, Script& out, std::string& error) {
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
        if (first == "tidynest-recording" || first == "seed" || first == "store" || first == "artwork") continue;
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
        if (kind == "end") break;
        if (kind == "down" || kind == "move" || kind == "up" || kind == "cancel") {
            input.type = kind == "down" ? SDL_FINGERDOWN : kind == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
            long long id = 0;
            words >> id >> input.x >> input.y;
            input.finger = id;
        } else if (kind == "key") {
            input.type = SDL_KEYUP;
            input.key = SDLK_AC_BACK;
        } else {
            return error = path + ":" + std::to_string(number) + ": \"" + kind + "\" is not scripted here", false;
        }
        if (!words) return error = path + ":" + std::to_string(number) + ": malformed", false;
        if (input.frame == 0) return error = path + ":" + std::to_string(number) + ": frame 0 comes before any present", false;
        out.inputs.push_back(input);
    }
    if (out.windowW <= 0 || out.windowH <= 0) return error = path + ": no window line", false;
    return true;
}

void pushInputsBefore(std::uint64_t frame) {
    while (g_script.next < g_script.inputs.size() && g_script.inputs[g_script.next].frame <= frame) {
        const ScriptedInput& in = g_script.inputs[g_script.next++];
        SDL_Event e{};
        e.type = in.type;
        if (in.type == SDL_KEYUP) {
            e.key.keysym.sym = in.key;
        } else {
            // Fingers come in 0..1 of the window, as on a device.
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = in.finger;
            e.tfinger.x = in.x / static_cast<float>(g_script.windowW);
            e.tfinger.y = in.y / static_cast<float>(g_script.windowH);
            e.tfinger.pressure = 1;
        }
        if (SDL_PushEvent(&e) != 1) std::fprintf(stderr, "android_launcher: cannot push an input: %s\n", SDL_GetError());
    }
}

template <typename Fn>
Fn nextSymbol(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "android_launcher: no %s after this program: %s\n", name, dlerror());
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

void* g_imageLibrary = nullptr;  // SDL2_image as the launcher opened it itself, if it did

// SDL2_image's own `name`: the one after this program, else the copy the launcher opened.
template <typename Fn>
Fn imageSymbol(const char* name) {
    if (void* symbol = dlsym(RTLD_NEXT, name)) return reinterpret_cast<Fn>(symbol);
    if (void* symbol = g_imageLibrary ? dlsym(g_imageLibrary, name) : nullptr) return reinterpret_cast<Fn>(symbol);
    std::fprintf(stderr, "android_launcher: no %s in SDL2_image: %s\n", name, dlerror());
    std::abort();
}

// ---- the graph's helpers, opened by path --------------------------------------------------------
struct Helpers {
    void* image = nullptr;
    void* mixer = nullptr;
    SDL_Surface* (*loadImage)(SDL_RWops*, int) = nullptr;
    int (*isTiff)(SDL_RWops*) = nullptr;
    int (*isPng)(SDL_RWops*) = nullptr;
    int (*initMixer)(int) = nullptr;
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    void* (*loadChunk)(SDL_RWops*, int) = nullptr;
    void (*freeChunk)(void*) = nullptr;
    void* (*loadMusic)(SDL_RWops*, int) = nullptr;
    void (*freeMusic)(void*) = nullptr;
    int (*musicDecoders)() = nullptr;
    const char* (*musicDecoder)(int) = nullptr;
};

std::string libraryIn(const fs::path& folder, const std::string& stem) {
    // The APK's name (libSDL2_image.so) or, from a Linux build, its versioned one.
    for (const std::string& name : {stem + ".so", stem + "-2.0.so.0"})
        if (fs::exists(folder / name)) return (folder / name).string();
    return "";
}

template <typename T>
bool bind(void* library, const char* name, T& out) {
    out = reinterpret_cast<T>(dlsym(library, name));
    if (!out) std::fprintf(stderr, "android_launcher: %s is missing\n", name);
    return out != nullptr;
}

bool openHelpers(const fs::path& folder, Helpers& h) {
    const std::string image = libraryIn(folder, "libSDL2_image"), mixer = libraryIn(folder, "libSDL2_mixer");
    h.image = image.empty() ? nullptr : dlopen(image.c_str(), RTLD_NOW | RTLD_LOCAL);
    g_imageLibrary = h.image;
    h.mixer = mixer.empty() ? nullptr : dlopen(mixer.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h.image || !h.mixer) {
        std::fprintf(stderr, "android_launcher: SDL2_image or SDL2_mixer not found in %s: %s\n", folder.c_str(),
                     dlerror());
        return false;
    }
    return bind(h.image, "IMG_Load_RW", h.loadImage) && bind(h.image, "IMG_isTIF", h.isTiff) &&
           bind(h.image, "IMG_isPNG", h.isPng) && bind(h.mixer, "Mix_Init", h.initMixer) && bind(h.mixer, "Mix_OpenAudio", h.openAudio) &&
           bind(h.mixer, "Mix_LoadWAV_RW", h.loadChunk) && bind(h.mixer, "Mix_FreeChunk", h.freeChunk) &&
           bind(h.mixer, "Mix_LoadMUS_RW", h.loadMusic) && bind(h.mixer, "Mix_FreeMusic", h.freeMusic) &&
           bind(h.mixer, "Mix_GetNumMusicDecoders", h.musicDecoders) &&
           bind(h.mixer, "Mix_GetMusicDecoder", h.musicDecoder);
}

// Where the code at `address` was loaded from.
std::string objectOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    std::error_code ec;
    const fs::path real = fs::canonical(info.dli_fname, ec);
    return ec ? info.dli_fname : real.string();
}

bool inFolder(const std::string& file, const fs::path& folder) {
    std::error_code ec;
    const std::string root = fs::canonical(folder, ec).string() + "/";
    return !ec && file.rfind(root, 0) == 0;
}

std::vector<unsigned char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// ---- particle textures --------------------------------------------------------------------------
std::string stringValueOf(const std::string& plist, const std::string& key) {
    const std::string open = "<key>" + key + "</key>";
    std::size_t at = plist.find(open);
    if (at == std::string::npos) return "";
    at = plist.find("<string>", at);
    const std::size_t end = at == std::string::npos ? at : plist.find("</string>", at);
    if (end == std::string::npos) return "";
    return plist.substr(at + 8, end - at - 8);
}

bool base64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
        else return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if ((count += 6) >= 8) out.push_back(static_cast<unsigned char>(bits >> (count -= 8)));
    }
    return !out.empty();
}

// gzip or zlib data inflated; anything else is taken as it is.
std::vector<unsigned char> inflated(const std::vector<unsigned char>& in) {
    const bool compressed = in.size() > 2 && ((in[0] == 0x1f && in[1] == 0x8b) || (in[0] & 0x0f) == 8);
    if (!compressed) return in;
    z_stream z{};
    if (inflateInit2(&z, 32 + MAX_WBITS) != Z_OK) return in;
    std::vector<unsigned char> out(1 << 16);
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    const bool ok = rc == Z_STREAM_END;
    out.resize(z.total_out);
    inflateEnd(&z);
    return ok ? out : in;
}

// ---- decode -------------------------------------------------------------------------------------
int decodeAll(const fs::path& libraries, const std::vector<fs::path>& folders) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Helpers h;
    if (!openHelpers(libraries, h)) return 1;
    int faults = 0;
    for (const auto& [what, symbol] : std::vector<std::pair<const char*, const void*>>{
             {"SDL2", reinterpret_cast<const void*>(&SDL_Init)},
             {"SDL2_image", reinterpret_cast<const void*>(h.loadImage)},
             {"SDL2_mixer", reinterpret_cast<const void*>(h.loadChunk)}}) {
        const std::string from = objectOf(symbol);
        std::printf("%s from %s\n", what, from.c_str());
        if (!inFolder(from, libraries)) {
            std::printf("FAULT: %s is not the graph's (%s)\n", what, libraries.c_str());
            ++faults;
        }
    }
    // As the game opens it: MP3 asked for first.
    const int mp3 = 0x00000008;  // MIX_INIT_MP3
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || (h.initMixer(mp3) & mp3) == 0 ||
        h.openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::printf("FAULT: no audio on the dummy driver: %s\n", SDL_GetError());
        return 1;
    }
    bool drmp3 = false;
    std::printf("SDL2_mixer's music decoders:");
    for (int i = 0; i < h.musicDecoders(); ++i) {
        std::printf(" %s", h.musicDecoder(i));
        drmp3 = drmp3 || std::strcmp(h.musicDecoder(i), "DRMP3") == 0;
    }
    std::printf("\n");
    if (!drmp3) {
        std::printf("FAULT: SDL2_mixer has no dr_mp3 decoder\n");
        ++faults;
    }

    int pictures = 0, sounds = 0, textures = 0, tiffs = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const fs::path file = entry.path();
            const std::string ext = file.extension().string(), name = file.filename().string();
            std::vector<unsigned char> bytes = bytesOf(file);
            if (ext == ".png") {
                SDL_Surface* s = h.loadImage(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
                if (!s || s->w <= 0 || s->h <= 0) {
                    std::printf("FAULT: picture %s does not decode: %s\n", name.c_str(), SDL_GetError());
                    ++faults;
                }
                if (s) SDL_FreeSurface(s);
                ++pictures;
            } else if (ext == ".mp3") {
                void* chunk = h.loadChunk(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
                void* music = h.loadMusic(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
                if (!chunk || !music) {
                    std::printf("FAULT: sound %s does not decode: %s\n", name.c_str(), SDL_GetError());
                    ++faults;
                }
                if (chunk) h.freeChunk(chunk);
                if (music) h.freeMusic(music);
                ++sounds;
            } else if (ext == ".plist") {
                const std::string data = stringValueOf(std::string(bytes.begin(), bytes.end()), "textureImageData");
                std::vector<unsigned char> packed;
                if (data.find_first_not_of(" \t\r\n") == std::string::npos) continue;  // named texture
                if (!base64(data, packed)) {
                    std::printf("FAULT: %s: textureImageData is not base64\n", name.c_str());
                    ++faults;
                    continue;
                }
                const std::vector<unsigned char> image = inflated(packed);
                SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
                const bool tiff = h.isTiff(rw) != 0;
                SDL_Surface* s = h.loadImage(rw, 1);
                if (!s || s->w <= 0 || s->h <= 0) {
                    std::printf("FAULT: the texture embedded in %s (%s) does not decode: %s\n", name.c_str(),
                                tiff ? "TIFF" : "not TIFF", SDL_GetError());
                    ++faults;
                } else {
                    std::printf("%s: embedded %s texture %dx%d\n", name.c_str(), tiff ? "TIFF" : "non-TIFF", s->w,
                                s->h);
                }
                if (s) SDL_FreeSurface(s);
                ++textures;
                tiffs += tiff;
            }
        }
        if (ec) {
            std::printf("FAULT: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
            ++faults;
        }
    }
    SDL_Quit();
    std::printf("decoded: %d pictures, %d sounds, %d embedded particle textures (%d TIFF); %d faults\n", pictures,
                sounds, textures, tiffs, faults);
    if (pictures == 0 || sounds == 0) {
        std::printf("FAULT: no pictures or no sounds found to decode\n");
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

// ---- compare ------------------------------------------------------------------------------------
int compareShots(const fs::path& libraries, const std::string& shot, const std::string& reference) {
    Helpers h;
    if (!openHelpers(libraries, h)) return 1;
    auto load = [&](const std::string& path) {
        SDL_Surface* s = h.loadImage(SDL_RWFromFile(path.c_str(), "rb"), 1);
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (!rgba) std::printf("FAULT: cannot read %s: %s\n", path.c_str(), SDL_GetError());
        return rgba;
    };
    SDL_Surface* a = load(shot);
    SDL_Surface* b = load(reference);
    if (!a || !b) return 1;
    int faults = 0;
    if (a->w != b->w || a->h != b->h) {
        std::printf("FAULT: %dx%d against the reference's %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    std::uint64_t magenta = 0, dark = 0, differing = 0;
    double difference = 0;
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const auto* q = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
            // The renderer's stand-in for a picture it could not get: magenta and black.
            magenta += p[0] > 240 && p[1] < 16 && p[2] > 240;
            dark += p[0] < 8 && p[1] < 8 && p[2] < 8;
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            difference += d;
            differing += d > 48;
            ++colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    const double pixels = static_cast<double>(a->w) * a->h;
    std::printf("%s: %.0f pixels, %llu magenta, %.1f%% dark, %zu colours; against %s: mean difference %.2f, "
                "%.2f%% differ\n",
                shot.c_str(), pixels, static_cast<unsigned long long>(magenta), 100.0 * dark / pixels,
                colours.size(), reference.c_str(), difference / pixels, 100.0 * differing / pixels);
    if (magenta > 0) {
        std::printf("FAULT: the missing-picture placeholder is drawn\n");
        ++faults;
    }
    if (dark > pixels / 2 || colours.size() < 8) {
        std::printf("FAULT: the frame is mostly empty\n");
        ++faults;
    }
    // Same placeholders, same frame: only the decoders' rounding may differ.
    if (difference / pixels > 2.0 || differing > pixels / 100) {
        std::printf("FAULT: the frame is not the one the Debian build draws\n");
        ++faults;
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return faults == 0 ? 0 : 1;
}

// ---- play ---------------------------------------------------------------------------------------
int play(const std::string& library, const std::string& scriptFile, std::vector<std::string> args) {
    if (!scriptFile.empty()) {
        std::string error;
        if (!readScript(scriptFile, g_script, error)) {
            std::fprintf(stderr, "android_launcher: %s\n", error.c_str());
            return 2;
        }
        g_scripted = true;
    }
    // What a device has: SDL's drivers, the APK's assets as the current folder, no artwork.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("TIDYNEST_ARTWORK");
    // Global, so that the helpers it brings are found after this program's stand-ins above.
    void* game = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!game) {
        std::fprintf(stderr, "android_launcher: %s\n", dlerror());
        return 2;
    }
    auto entry = reinterpret_cast<int (*)(int, char**)>(dlsym(game, "SDL_main"));
    if (!entry) {
        std::fprintf(stderr, "android_launcher: no SDL_main in %s\n", library.c_str());
        return 2;
    }
    args.insert(args.begin(), "tidynest");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = entry(static_cast<int>(args.size()), argv.data());
    std::printf("frames presented: %llu; inputs pushed: %zu of %zu\n", static_cast<unsigned long long>(g_presented),
                g_script.next, g_script.inputs.size());
    std::printf("pictures decoded: %d, failed: %d; sounds decoded: %d, failed: %d\n", g_decodedPictures.load(),
                g_failedPictures.load(), g_decodedSounds.load(), g_failedSounds.load());
    {
        // The process's peak resident memory, for the checks that compare two runs.
        std::ifstream statusFile("/proc/self/status");
        for (std::string line; std::getline(statusFile, line);)
            if (line.rfind("VmHWM:", 0) == 0) std::printf("peak resident: %ld KiB\n", std::stol(line.substr(6)));
    }
    std::printf("SDL_main returned %d\n", status);
    return status;
}

}  // namespace

// ---- what this program puts before the graph's own symbols (it is linked with -rdynamic) ------
extern "C" {

// Each frame ends here: count it, then queue the inputs that come before the next one.
__attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = nextSymbol<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    ++g_presented;
    if (g_scripted) pushInputsBefore(g_presented);
}

// The loop's pacing to 60 frames a second: frames are counted, not timed, so none is waited for.
// (SDL's own threads call its internal copy, which this does not replace.)
__attribute__((visibility("default"))) void SDL_Delay(Uint32) { sched_yield(); }

__attribute__((visibility("default"))) SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
    static auto real = nextSymbol<SDL_Surface* (*)(SDL_RWops*, int)>("IMG_Load_RW");
    SDL_Surface* s = real(src, freesrc);
    ++(s ? g_decodedPictures : g_failedPictures);
    return s;
}

// The game names the format it checked in the header, so it decodes through these two. SDL2_image
// calls them itself too, also when the launcher opened it on its own (RTLD_LOCAL, so not "next").
__attribute__((visibility("default"))) SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    static auto real = imageSymbol<SDL_Surface* (*)(SDL_RWops*)>("IMG_LoadPNG_RW");
    SDL_Surface* s = real(src);
    ++(s ? g_decodedPictures : g_failedPictures);
    return s;
}

__attribute__((visibility("default"))) SDL_Surface* IMG_LoadTIF_RW(SDL_RWops* src) {
    static auto real = imageSymbol<SDL_Surface* (*)(SDL_RWops*)>("IMG_LoadTIF_RW");
    SDL_Surface* s = real(src);
    ++(s ? g_decodedPictures : g_failedPictures);
    return s;
}

__attribute__((visibility("default"))) void* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static auto real = nextSymbol<void* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    void* chunk = real(src, freesrc);
    ++(chunk ? g_decodedSounds : g_failedSounds);
    return chunk;
}

__attribute__((visibility("default"))) void* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
    static auto real = nextSymbol<void* (*)(SDL_RWops*, int)>("Mix_LoadMUS_RW");
    void* music = real(src, freesrc);
    ++(music ? g_decodedSounds : g_failedSounds);
    return music;
}

}  // extern "C"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto usage = [] {
        std::fprintf(stderr,
                     "usage: android_launcher play LIBRARY [--script RECORDING] -- ARGS...\n"
                     "       android_launcher decode LIBRARY_FOLDER FOLDER...\n"
                     "       android_launcher compare LIBRARY_FOLDER SHOT REFERENCE\n");
        return 64;
    };
    if (args.size() >= 2 && args[0] == "play") {
        std::string script;
        std::size_t i = 2;
        if (i + 1 < args.size() && args[i] == "--script") script = args[i + 1], i += 2;
        if (i < args.size() && args[i] == "--") ++i;
        return play(args[1], script, std::vector<std::string>(args.begin() + static_cast<long>(i), args.end()));
    }
    if (args.size() >= 3 && args[0] == "decode")
        return decodeAll(args[1], std::vector<fs::path>(args.begin() + 2, args.end()));
    if (args.size() == 4 && args[0] == "compare") return compareShots(args[1], args[2], args[3]);
    return usage();
}
