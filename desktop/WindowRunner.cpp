// The game in a window: the library's own entry and frame loop, given the desktop's stand-in
// host (adverts as overlays, links to the browser) and, when asked, a recorder.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "desktop/GameLog.h"
#include "desktop/LinkOpener.h"
#include "desktop/Runners.h"
#include "desktop/Session.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {

void explainNoDisplay(const std::string& program, const std::string& why) {
    std::fprintf(
        stderr,
        "%s: cannot open a window (%s).\n"
        "There seems to be no display to show the game on. Either:\n"
        "  - run it from a desktop session, or under a virtual display:  xvfb-run -a %s\n"
        "  - or let the headless player play every room and write screenshots:  %s --headless "
        "--screenshots DIR\n"
        "  - or play back a recorded session without any display:  %s --replay FILE --screenshot out.png\n",
        program.c_str(), why.c_str(), program.c_str(), program.c_str(), program.c_str());
}

}  // namespace

// The two callbacks capture this function's locals by reference, so they may be called only while
// runGame below is still running. The exit status is whatever runGame returns.
int runWindow(const Options& options, const std::string& program) {
    const std::string logFile = keepGameLog(engine::platform::dataFolder(), options.verbose, program);
    app::HostExtras extras;
    extras.noDisplay = [&](const std::string& why) { explainNoDisplay(program, why); };
    extras.makeTarget =
        [&](const app::GameSession::Config& game,
            std::unique_ptr<engine::AudioPlayer> audio) -> std::unique_ptr<engine::platform::LoopTarget> {
        // Window, seed and store folder come from the config the library passes in, not from the
        // options, so a recording notes the values this run really uses.
        Session::Config config;
        config.window = game.window;
        config.seed = game.seed;
        config.storeFolder = game.storeFolder;
        // Made absolute so that the path noted in a recording does not depend on the folder a
        // later replay is started from. An empty option stays empty, meaning no artwork path was
        // given.
        config.artwork =
            options.artwork.empty() ? std::string() : std::filesystem::absolute(options.artwork).string();
        // Left empty without --open-links, which makes the host log a link instead of opening it.
        StandInHost::Opener opener;
        if (options.openLinks) opener = [](const std::string& url) { openInBrowser(url); };
        // The host gets the same window size as the session, because its buttons and banner are
        // hit-tested in that frame's pixels.
        auto session = std::make_unique<Session>(config, std::move(audio),
                                                 std::make_shared<StandInHost>(game.window, opener));
        if (!logFile.empty())
            std::fprintf(stderr, "%s: the store is %s; the game's log goes to %s%s\n", program.c_str(),
                         session->store().filePath().c_str(), logFile.c_str(),
                         options.verbose ? " and here" : " (--verbose prints it here too)");
        // Must come before launch: record copies the store file as it stands, and the game may
        // change it once started. If record returns false, only this message is skipped and the
        // game still launches.
        if (!options.recordFile.empty() && session->record(options.recordFile))
            std::fprintf(stderr, "%s: recording to %s (seed %u)\n", program.c_str(),
                         options.recordFile.c_str(), config.seed);
        session->launch();
        return session;
    };
    return app::runGame(options, &extras);
}

}  // namespace desktop
