#pragma once
// A bare game with a 1024 x 768 screen controller, silent audio and a scratch store, for
// benchmarks that build their own scenes rather than the game's.
#include <filesystem>
#include <memory>

#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/View.h"
#include "engine/store/KeyValueStore.h"

namespace bench {

struct Platform {
    engine::GameContext game{parts()};
    engine::ScreenController& controller = game.controller();
    Platform() {
        controller.setOpenGLView(engine::View::create("gameView"));
        controller.openGLView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    }

private:
    static engine::GameContext::Parts parts() {
        engine::GameContext::Parts p;
        p.windowPixels = {1024, 768};
        p.store = std::make_unique<engine::KeyValueStore>(
            (std::filesystem::temp_directory_path() / "tidynest-bench").string());
        return p;
    }
};

}  // namespace bench
