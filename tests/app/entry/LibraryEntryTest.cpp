// libtidynest.so as a host loads it: opened with dlopen, entered through its SDL_main with the
// runner's flags on SDL's dummy drivers. It draws the main screen, keeps its store in the data
// folder, and shows nothing of itself but its entry and the JNI names.
#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "app/GameSession.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/render/sdl/Offscreen.h"
#include "harness/Files.h"
#include "tests/support/DynamicSymbols.h"
#include "tests/support/LoopFixture.h"

namespace library_test {
namespace {

using EntryPoint = int (*)(int, char**);

int callEntry(void* library, std::vector<std::string> args) {
    auto entry = reinterpret_cast<EntryPoint>(dlsym(library, "SDL_main"));
    if (!entry) return -1000;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return entry(static_cast<int>(args.size()), argv.data());
}

TEST(Library, EnteredThroughSdlMainItDrawsTheMainScreenAndKeepsItsStoreInTheDataFolder) {
    setDummyDrivers();
    desktop_test::TempDir dir;
    ::setenv("TIDYNEST_DATA_DIR", dir.file("data").c_str(), 1);
    void* library = dlopen(TIDYNEST_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const std::string shot = dir.file("library.png");
    const int status = callEntry(
        library, {"tidynest", "--seed", "5", "--size", "640x480", "--frames", "180", "--screenshot", shot});
    dlclose(library);
    ::unsetenv("TIDYNEST_DATA_DIR");
    ASSERT_EQ(status, 0);
    EXPECT_THAT(harness::readFile(dir.file("data/store.txt")), ::testing::HasSubstr("AdScaleRatio"));

    // The same game run here, frame for frame, draws the same picture.
    app::GameSession game({{640, 480}, 5, dir.file("here")}, nullptr, nullptr);
    game.launch();
    for (int i = 0; i < 180; ++i) game.frame();
    engine::sdl::OffscreenRenderer offscreen(640, 480);
    ASSERT_TRUE(offscreen.ok());
    offscreen.render(game.controller());
    std::size_t lit = 0;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 8) lit += offscreen.pixel(x, y) != engine::sdl::Rgba{0, 0, 0, 255};
    EXPECT_GT(lit, 80u * 60 / 2) << "the main screen fills the window";
    const std::string here = dir.file("here.png");
    ASSERT_TRUE(offscreen.savePng(here));
    const std::string a = harness::readFile(shot), b = harness::readFile(here);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the library's last frame differs from the same game's";
}

TEST(Library, RefusesAFlagItDoesNotKnow) {
    setDummyDrivers();
    void* library = dlopen(TIDYNEST_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(callEntry(library, {"tidynest", "--replay", "x.txt"}), 64);
    EXPECT_EQ(callEntry(library, {"tidynest", "--size", "0x10"}), 64);
    dlclose(library);
}

TEST(Library, ExportsOnlyItsEntryJniOnLoadAndTheHostCallbacks) {
    std::set<std::string> expected{"T SDL_main"};
    if (TIDYNEST_JNI_BUILT) {
        expected.insert("T JNI_OnLoad");
        // Under the JNI names of the configured host class.
        expected.insert(std::string("T ") + TIDYNEST_JNI_PREFIX_TEXT + "callScaleMyView");
        expected.insert(std::string("T ") + TIDYNEST_JNI_PREFIX_TEXT + "callSetRewardedVideoClosed");
        expected.insert(std::string("T ") + TIDYNEST_JNI_PREFIX_TEXT + "callAudioFocusChanged");
    }
    EXPECT_EQ(harness::definedDynamicSymbols(TIDYNEST_NM, TIDYNEST_LIBRARY_FILE), expected);
}

}  // namespace
}  // namespace library_test
