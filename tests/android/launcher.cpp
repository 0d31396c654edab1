// Runs the Android app's native graph (android/app/jni built with this machine's compiler) the
// way SDL's activity does: libtidynest.so opened with dlopen beside its own SDL2 and SDL2_mixer,
// entered through SDL_main. This program links only that SDL2. (The pictures are decoded inside
// libtidynest.so; picture_check decodes them through the same archives.)
//
//   android_launcher play LIBRARY [--script RECORDING] -- SDL_MAIN_ARGS...
//       Enters SDL_main. With a script (the desktop runner's --record format), each input is
//       pushed as an SDL finger event after the frame before the one it came before, so the
//       run is frame-exact however slow the machine. Prints what SDL2_mixer was asked to decode
//       and how many failed, and the process's peak resident memory.
//   android_launcher decode LIBRARY_FOLDER FOLDER...
//       Decodes every sound (.mp3) of the folders through that graph's SDL2_mixer, and checks
//       that the graph carries no SDL2_image: the game decodes its pictures itself.
//
// Exit status 0 when everything asked held; a line per fault otherwise.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/FingerScript.h"
#include "harness/NextSymbol.h"

namespace fs = std::filesystem;
using fingerscript::Script;

namespace {

Script g_script;
std::uint64_t g_presented = 0;
bool g_scripted = false;
// Counted from whichever thread decodes.
std::atomic<int> g_decodedSounds = 0, g_failedSounds = 0;

template <typename Fn>
Fn nextSymbol(const char* name) {
    return nextsymbol::next<Fn>(name, "android_launcher");
}

// ---- the graph's helpers, opened by path --------------------------------------------------------
struct Helpers {
    void* mixer = nullptr;
    int (*initMixer)(int) = nullptr;
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    void* (*loadChunk)(SDL_RWops*, int) = nullptr;
    void (*freeChunk)(void*) = nullptr;
    void* (*loadMusic)(SDL_RWops*, int) = nullptr;
    void (*freeMusic)(void*) = nullptr;
    int (*musicDecoders)() = nullptr;
    const char* (*musicDecoder)(int) = nullptr;
};

// An empty result means that neither name exists; openHelpers turns it into a null handle.
std::string libraryIn(const fs::path& folder, const std::string& stem) {
    // The APK's name (libSDL2_mixer.so) or, from a Linux build, its versioned one.
    for (const std::string& name : {stem + ".so", stem + "-2.0.so.0"})
        if (fs::exists(folder / name)) return (folder / name).string();
    return "";
}

// T is deduced from the pointer it fills, so the field's declared type decides the cast. The
// result lets openHelpers chain the calls with &&, which stops at the first missing name.
template <typename T>
bool bind(void* library, const char* name, T& out) {
    out = reinterpret_cast<T>(dlsym(library, name));
    if (!out) std::fprintf(stderr, "android_launcher: %s is missing\n", name);
    return out != nullptr;
}

bool openHelpers(const fs::path& folder, Helpers& h) {
    const std::string mixer = libraryIn(folder, "libSDL2_mixer");
    h.mixer = mixer.empty() ? nullptr : dlopen(mixer.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h.mixer) {
        std::fprintf(stderr, "android_launcher: SDL2_mixer not found in %s: %s\n", folder.c_str(), dlerror());
        return false;
    }
    return bind(h.mixer, "Mix_Init", h.initMixer) && bind(h.mixer, "Mix_OpenAudio", h.openAudio) &&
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
    // Symbolic links are resolved here and in inFolder, so that the two paths can be compared as
    // text. If that fails, the loader's own spelling is returned.
    const fs::path real = fs::canonical(info.dli_fname, ec);
    return ec ? info.dli_fname : real.string();
}

bool inFolder(const std::string& file, const fs::path& folder) {
    std::error_code ec;
    // The closing slash keeps a sibling out: /x/libs2/a.so starts with /x/libs but not with
    // /x/libs/.
    const std::string root = fs::canonical(folder, ec).string() + "/";
    return !ec && file.rfind(root, 0) == 0;
}

// A file that cannot be opened gives an empty vector, so its failure shows up later as a picture
// or sound that does not decode.
std::vector<unsigned char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// ---- decode -------------------------------------------------------------------------------------
int decodeAll(const fs::path& libraries, const std::vector<fs::path>& folders) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Helpers h;
    if (!openHelpers(libraries, h)) return 1;
    int faults = 0;
    if (!libraryIn(libraries, "libSDL2_image").empty()) {
        std::printf("FAULT: the graph carries SDL2_image, which nothing needs\n");
        ++faults;
    }
    for (const auto& [what, symbol] : std::vector<std::pair<const char*, const void*>>{
             {"SDL2", reinterpret_cast<const void*>(&SDL_Init)},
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

    int sounds = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const fs::path file = entry.path();
            if (file.extension() != ".mp3") continue;
            std::vector<unsigned char> bytes = bytesOf(file);
            void* chunk = h.loadChunk(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            void* music = h.loadMusic(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!chunk || !music) {
                std::printf("FAULT: sound %s does not decode: %s\n", file.filename().c_str(), SDL_GetError());
                ++faults;
            }
            if (chunk) h.freeChunk(chunk);
            if (music) h.freeMusic(music);
            ++sounds;
        }
        if (ec) {
            std::printf("FAULT: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
            ++faults;
        }
    }
    SDL_Quit();
    std::printf("decoded: %d sounds; %d faults\n", sounds, faults);
    if (sounds == 0) {
        std::printf("FAULT: no sounds found to decode\n");
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

// ---- play ---------------------------------------------------------------------------------------
int play(const std::string& library, const std::string& scriptFile, std::vector<std::string> args) {
    if (!scriptFile.empty()) {
        std::string error;
        if (!fingerscript::readScript(scriptFile, g_script, error)) {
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
    std::printf("frames presented: %llu; inputs pushed: %zu of %zu\n",
                static_cast<unsigned long long>(g_presented), g_script.next, g_script.inputs.size());
    std::printf("sounds decoded: %d, failed: %d\n", g_decodedSounds.load(), g_failedSounds.load());
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident: %ld KiB\n", usage.ru_maxrss);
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
    if (g_scripted) fingerscript::pushInputsBefore(g_script, g_presented, "android_launcher");
}

// The loop's pacing to 60 frames a second: frames are counted, not timed, so none is waited for.
// (SDL's own threads call its internal copy, which this does not replace.)
__attribute__((visibility("default"))) void SDL_Delay(Uint32) { sched_yield(); }

__attribute__((visibility("default"))) void* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static auto real = nextSymbol<void* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    void* chunk = real(src, freesrc);
    ++(chunk ? g_decodedSounds : g_failedSounds);
    return chunk;
}

// Shares its counters with Mix_LoadWAV_RW, so the totals cover effects and music together.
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
                     "       android_launcher decode LIBRARY_FOLDER FOLDER...\n");
        return 64;
    };
    if (args.size() >= 2 && args[0] == "play") {
        std::string script;
        std::size_t i = 2;
        if (i + 1 < args.size() && args[i] == "--script") script = args[i + 1], i += 2;
        if (i < args.size() && args[i] == "--") ++i;
        return play(args[1], script,
                    std::vector<std::string>(args.begin() + static_cast<long>(i), args.end()));
    }
    if (args.size() >= 3 && args[0] == "decode")
        return decodeAll(args[1], std::vector<fs::path>(args.begin() + 2, args.end()));
    return usage();
}
