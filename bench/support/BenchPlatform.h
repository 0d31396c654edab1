#pragma once
// A bare 1024 x 768 screen controller with silent audio and a scratch store, for benchmarks that
// build their own scenes rather than the game's.
#include <filesystem>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/View.h"
#include "engine/store/KeyValueStore.h"

namespace bench {

struct Platform {
    engine::SilentAudioPlayer audio;
    engine::KeyValueStore store{(std::filesystem::temp_directory_path() / "tidynest-bench").string()};
    engine::ScreenController controller{{1024, 768}, audio, store};
    Platform() {
        controller.setOpenGLView(engine::View::create("gameView"));
        controller.openGLView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    }
};

}  // namespace bench
