#pragma once
// Shared set-up for the engine tests: a headless screen controller with recording audio and a
// store in a fresh folder, small helpers to run frames, and PNG files of a chosen size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/View.h"
#include "engine/store/KeyValueStore.h"

namespace engine::test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr float kNear = 1e-3f;

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-engine-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The signature and an IHDR chunk with a correct checksum: all the size reader looks at.
inline void writePng(const std::filesystem::path& folder, const std::string& name, std::uint32_t width,
                     std::uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto put32 = [&bytes](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
    };
    put32(13);
    const std::size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    put32(width);
    put32(height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    put32(static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), &bytes[typeAt], 17)));
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Error and warning lines of either log that mention `fragment`.
inline int countLogLines(const std::string& fragment) {
    int n = 0;
    for (const auto& e : logsink::entries())
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// A name no other test uses, for process-wide once-per-name reports.
inline std::string uniqueName(const std::string& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name() + suffix;
    for (char& ch : name)
        if (ch == '/') ch = '_';
    return name;
}

// A game as the desktop runner sets it up, without a window: the view stretches the 1024 x 768
// design area over the given window by exact fit; recording audio and a store in a fresh folder.
struct HeadlessEngine {
    static constexpr Size kDesign{1024, 768};

    explicit HeadlessEngine(Size window = {1024, 768})
        : game(partsFor(window, folder)),
          audio(static_cast<RecordingAudioPlayer&>(game.audio())),
          store(game.store()),
          controller(game.controller()),
          inbox(game.inbox()) {
        controller.setOpenGLView(View::create("gameView"));
        controller.openGLView()->setDesignResolutionSize(kDesign.width, kDesign.height,
                                                         ResolutionPolicy::ExactFit);
        controller.setEndHook([this] { ++endHookCalls; });
    }

    // A new, empty scene made the running one.
    std::shared_ptr<Scene> runNewScene() {
        auto scene = Scene::create();
        controller.runWithScene(scene);
        return scene;
    }

    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) controller.mainLoop(dt);
    }

    // Sends a touch at a design point through the view conversion, as a finger would.
    void touch(TouchPhase phase, Vec2 designPoint, int id = 0) {
        controller.handleTouch(phase, id, controller.designToFrame(designPoint));
    }

    TempFolder folder;
    GameContext game;
    RecordingAudioPlayer& audio;
    KeyValueStore& store;
    ScreenController& controller;
    HostInbox& inbox;
    int endHookCalls = 0;

private:
    static GameContext::Parts partsFor(Size window, const TempFolder& folder) {
        GameContext::Parts parts;
        parts.windowPixels = window;
        parts.store = std::make_unique<KeyValueStore>(folder.path().string());
        parts.audio = std::make_unique<RecordingAudioPlayer>();
        return parts;
    }
};

// The usual fixture: one engine with a running scene; picture search paths and caches restored.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : scene(engine.runNewScene()) { logsink::clear(); }
    ~EngineTest() override {
        assets::resetSearchPaths();
        engine.game.pictures().forget();
        logsink::clear();
    }

    HeadlessEngine engine;
    std::shared_ptr<Scene> scene;
};

MATCHER_P2(VecNear, expected, tolerance, "") {
    return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance;
}

MATCHER_P2(RectNear, expected, tolerance, "") {
    return std::fabs(arg.minX() - expected.minX()) <= tolerance &&
           std::fabs(arg.minY() - expected.minY()) <= tolerance &&
           std::fabs(arg.size.width - expected.size.width) <= tolerance &&
           std::fabs(arg.size.height - expected.size.height) <= tolerance;
}

}  // namespace engine::test

namespace engine {
// Readable failure messages for the value types.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.minX() << ", " << r.minY() << " " << r.size.width << " x " << r.size.height << "]";
}
}  // namespace engine
