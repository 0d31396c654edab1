#pragma once
// Shared set-up for the desktop tests: temporary folders, pictures and sounds written on the
// spot, and a headless screen controller drawn offscreen and read back by pixel.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/picture/PictureDecoder.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/View.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/PngFiles.h"

namespace engine::sdl {
inline void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine::sdl

namespace desktop_test {

// A folder of its own, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-desktop-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

using Painter = std::function<SDL_Color(int x, int y)>;  // x, y from the top-left

inline Painter solid(SDL_Color c) {
    return [c](int, int) { return c; };
}

// A w x h PNG painted pixel by pixel, RGBA unless another kind is asked for.
inline void writePicture(const std::string& path, int w, int h, const Painter& paint,
                         testpng::Kind kind = testpng::Kind::Rgba) {
    ASSERT_TRUE(testpng::write(path, testpng::encode(w, h, kind,
                                                     [&paint](int x, int y) {
                                                         const SDL_Color c = paint(x, y);
                                                         return testpng::Rgba{c.r, c.g, c.b, c.a};
                                                     })))
        << path;
}

// A PNG file as the game's own decoder reads it, four bytes a pixel (R, G, B, A); empty when it
// cannot be read.
inline engine::picture::DecodedImage readPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return engine::picture::decodeFile(bytes.data(), bytes.size(), {}, engine::picture::PixelFormat::Rgba8888)
        .image;
}

inline SDL_Color pixelOf(const engine::picture::DecodedImage& image, int x, int y) {
    if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
    const std::uint8_t* p = image.row(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

inline constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kGreen{0, 255, 0, 255};

MATCHER_P4(IsRgb, r, g, b, tolerance, "") {
    return std::abs(arg.r - r) <= tolerance && std::abs(arg.g - g) <= tolerance &&
           std::abs(arg.b - b) <= tolerance;
}
MATCHER(IsBlack, "") { return arg.r <= 4 && arg.g <= 4 && arg.b <= 4; }

// A game as the runner makes it, with its running scene drawn into a surface the size of the
// window, and a folder of pictures searched first.
class OffscreenWorld {
public:
    explicit OffscreenWorld(engine::Size window = {1136, 640}, engine::Size design = {1024, 768},
                            int idleFramesBeforeRelease = engine::sdl::TextureStore::kDefaultIdleFrames)
        : game_(partsFor(window, dir_)),
          controller_(game_.controller()),
          out_(static_cast<int>(window.width), static_cast<int>(window.height), idleFramesBeforeRelease) {
        engine::logsink::clear();
        engine::assets::prependSearchPath(dir_.path().string());
        controller_.setOpenGLView(engine::View::create("gameView"));
        controller_.openGLView()->setDesignResolutionSize(design.width, design.height,
                                                          engine::ResolutionPolicy::ExactFit);
        controller_.setEndHook([] {});
        scene_ = engine::Scene::create();
        controller_.runWithScene(scene_);
    }
    ~OffscreenWorld() { engine::assets::resetSearchPaths(); }

    // Writes a picture into the searched folder; returns its name.
    std::string picture(const std::string& name, int w, int h, const Painter& paint) {
        writePicture(dir_.file(name), w, h, paint);
        return name;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) controller_.mainLoop(1.0 / 60);
    }
    void render() { out_.render(controller_); }

    // The rendered pixel under a design point.
    engine::sdl::Rgba at(engine::Vec2 design) const {
        const engine::Size d = controller_.winSize();
        const float px = design.x * static_cast<float>(out_.width()) / d.width;
        const float py =
            static_cast<float>(out_.height()) - design.y * static_cast<float>(out_.height()) / d.height;
        return out_.pixel(static_cast<int>(px), static_cast<int>(py));
    }

    engine::ScreenController& controller() { return controller_; }
    engine::GameContext& game() { return game_; }
    engine::Scene& scene() { return *scene_; }
    engine::sdl::OffscreenRenderer& out() { return out_; }
    const TempDir& dir() const { return dir_; }

private:
    static engine::GameContext::Parts partsFor(engine::Size window, const TempDir& dir) {
        engine::GameContext::Parts parts;
        parts.windowPixels = window;
        parts.store = std::make_unique<engine::KeyValueStore>(dir.file("store"));
        parts.audio = std::make_unique<engine::RecordingAudioPlayer>();
        return parts;
    }

    TempDir dir_;
    engine::GameContext game_;
    engine::ScreenController& controller_;
    engine::sdl::OffscreenRenderer out_;
    std::shared_ptr<engine::Scene> scene_;
};

}  // namespace desktop_test
