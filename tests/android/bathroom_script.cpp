// Plays the bathroom as a child would, on the game session that the library's entry runs (no
// host activity, as when SDL's activity has no JVM bridge to offer; a fixed seed), and writes
// every touch with the number of the frame it came before, in frame pixels, in the desktop
// runner's recording format. android_launcher feeds it to the from-source build frame for frame,
// so both reach the same state. Built by the Debian-linked build; it prints the game's log lines
// to the log file given, for the from-source run to be compared with.
//
//   bathroom_script OUT LOG SEED WxH STORE_FOLDER
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GamePlayer.h"
#include "harness/Playable.h"
#include "rooms/Bathroom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace {

class RecordedSession : public harness::Playable {
public:
    RecordedSession(app::GameSession& session, std::FILE* out) : session_(session), out_(out) {}
    engine::ScreenController& controller() override { return session_.controller(); }
    engine::Node* screen() const override {
        engine::Scene* scene = session_.controller().runningScene();
        if (!scene || dynamic_cast<engine::TransitionFade*>(scene)) return nullptr;
        for (const auto& child : scene->children())
            if (dynamic_cast<engine::Layer*>(child.get())) return child.get();
        return nullptr;
    }
    void frame() override { session_.frame(); }
    void touchDown(engine::Vec2 p, int id = 0) override { send(engine::TouchPhase::Began, "down", p, id); }
    void touchMove(engine::Vec2 p, int id = 0) override { send(engine::TouchPhase::Moved, "move", p, id); }
    void touchUp(engine::Vec2 p, int id = 0) override { send(engine::TouchPhase::Ended, "up", p, id); }

private:
    void send(engine::TouchPhase phase, const char* word, engine::Vec2 design, int id) {
        const engine::FramePoint frame = session_.controller().designToFrame(design);
        std::fprintf(out_, "%llu %s %d %.9g %.9g\n", static_cast<unsigned long long>(session_.framesRun()),
                     word, id, frame.x, frame.y);
        session_.pointer(phase, id, frame);
    }
    app::GameSession& session_;
    std::FILE* out_;
};

int fail(const std::string& why) {
    std::fprintf(stderr, "bathroom_script: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return fail("usage: bathroom_script OUT LOG SEED WxH STORE_FOLDER");
    std::uint64_t seed = 0;
    engine::Size window;
    if (!app::parseWholeNumber(argv[3], seed) || seed > 0xffffffffull) return fail("bad seed");
    if (!app::parseWindowSize(argv[4], window)) return fail("bad window size");
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return fail(std::string("cannot write ") + argv[1]);
    std::fprintf(out, "tidynest-recording 1\nseed %llu\nwindow %d %d\n",
                 static_cast<unsigned long long>(seed), static_cast<int>(window.width),
                 static_cast<int>(window.height));

    engine::logsink::clear();
    app::GameSession session({window, static_cast<std::uint32_t>(seed), argv[5]},
                             std::make_unique<engine::SilentAudioPlayer>(), nullptr);
    session.launch();
    RecordedSession game(session, out);

    using namespace harness;
    std::string problem;
    game.advance(kListensAfter);
    if (auto* main = game.screenAs<MainScreen>()) {
        tapCentreOf(game, main->playButton);
        game.advance(kMenuWaitAndFade + kSpare + kListensAfter + kCardSprings);
        auto* levels = game.screenAs<LevelScreen>();
        if (levels && levels->shownIndex == 0 && !levels->levelCards.empty()) {
            tapCentreOf(game, levels->levelCards[0].get());
            game.advance(kMenuWaitAndFade + kSpare);
            problem = game.screenAs<Bathroom>() ? cleanRoom(game) : "the bathroom did not open";
        } else {
            problem = "the level selection does not show the bathroom's card";
        }
    } else {
        problem = "launch did not show the main screen";
    }
    // The completion burst and the next button's entrance, drawn in the last frame.
    game.advance(2.0);
    std::fprintf(out, "%llu end\n", static_cast<unsigned long long>(session.framesRun()));
    std::fclose(out);

    std::FILE* log = std::fopen(argv[2], "w");
    if (!log) return fail(std::string("cannot write ") + argv[2]);
    for (const std::string& line : engine::logsink::frameworkLines()) std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
    if (!problem.empty()) return fail("the bathroom was not completed: " + problem);
    std::printf("%llu\n", static_cast<unsigned long long>(session.framesRun()));
    return 0;
}
