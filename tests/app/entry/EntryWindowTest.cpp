// The window the entry opens: fullscreen on Android (SDL then hides the status and navigation
// bars), an ordinary resizable window elsewhere.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/entry/Entry.h"
#include "engine/platform/AppLoop.h"
#include "tests/support/LoopFixture.h"

namespace library_test {
namespace {

struct PlatformCase {
    const char* platform;
    bool fullscreen;
};
// GoogleTest prints the parameter with this in failure messages; it must stay in PlatformCase's
// namespace to be found.
std::ostream& operator<<(std::ostream& os, const PlatformCase& c) { return os << c.platform; }

class EntryWindow : public ::testing::TestWithParam<PlatformCase> {
protected:
    // Runs after the test body's locals are gone, so the window is destroyed before SDL shuts
    // down; it runs after a failed ASSERT too.
    void TearDown() override { SDL_Quit(); }
};

TEST_P(EntryWindow, IsFullscreenOnlyOnAndroid) {
    const PlatformCase c = GetParam();
    EXPECT_EQ(app::fullscreenWindowOn(c.platform), c.fullscreen);

    // The window made with that choice, on SDL's dummy driver.
    setDummyDrivers();
    std::string why;
    auto window = engine::platform::Window::open("test", {640, 480}, why, app::fullscreenWindowOn(c.platform));
    ASSERT_NE(window, nullptr) << why;
    const Uint32 flags = SDL_GetWindowFlags(window->sdlWindow());
    // SDL_WINDOW_FULLSCREEN_DESKTOP is 0x1001 and contains the SDL_WINDOW_FULLSCREEN bit, 0x1, so
    // the whole mask is compared: a plain non-zero test would also pass for exclusive fullscreen,
    // which gives 0x1 here.
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, c.fullscreen);
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN) != 0, c.fullscreen) << "no other kind of fullscreen";
    if (c.fullscreen) {
        SDL_DisplayMode desktop{};
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
        // Desktop fullscreen takes the display's size, so the 640 x 480 asked for above does not
        // apply.
        EXPECT_EQ(window->size(), (engine::Size{static_cast<float>(desktop.w), static_cast<float>(desktop.h)}))
            << "the whole display";
    } else {
        EXPECT_EQ(window->size(), (engine::Size{640, 480}));
    }
}

INSTANTIATE_TEST_SUITE_P(Library, EntryWindow,
                         ::testing::Values(PlatformCase{"Android", true}, PlatformCase{"Linux", false},
                                           PlatformCase{"Windows", false}, PlatformCase{"Mac OS X", false},
                                           PlatformCase{"iOS", false}),
                         [](const auto& info) {
                             std::string name = info.param.platform;
                             // Test names may hold only letters, digits and underscores, so "Mac
                             // OS X" becomes Mac_OS_X; GoogleTest rejects a name with a space when
                             // it registers the tests.
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace library_test
