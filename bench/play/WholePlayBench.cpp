// The whole game played by the headless player's touches (tools/headless: the main screen, the
// level selection, every room cleaned and left through its next button, back to the level
// selection), through the runner's session and stand-in host, every frame drawn by SDL's
// software renderer into an offscreen surface of the runner's window size and presented, as the
// frame loop draws it (the game, then the host's overlays). One run; the figures are per frame.
// TIDYNEST_BENCH_FRAMES=<file> writes one line per frame: index, wall ms, CPU ms, decode+upload
// ms, decodes, MiB drawn, draw items, whether it changed the scene, the screen's type, resident
// KiB and MiB of live textures after it.
//
// A frame here is everything between two presents: the touches the player sent since the last
// frame, the game's frame, its drawing and the present. Its wall time is what a child waits;
// its CPU time (this thread's) is the same work without the machine's other load.
//
//   worst_ms, p99_ms, median_ms, over_16ms    wall time per frame; frames over 1/60 s (the worst
//                                              frame and the decoding figures after the first)
//   cpu_worst_ms, cpu_p99_ms, cpu_median_ms   CPU time per frame
//   worst_over_median                          wall, worst frame / median frame
//   decode_upload_worst_ms                     decoding and uploading inside the worst frame
//   decode_upload_max_ms                       the most of it in any one frame after the first
//   first_frame_ms, first_decode_upload_ms     the first frame (start-up: every picture of the
//                                              first screen is made a texture before it is drawn)
//   peak_rss_MiB                               the process's peak resident memory (VmHWM)
//   peak_texture_MiB, drawn_busiest_MiB        live texture bytes at their peak; the bytes of
//                                              the textures drawn in the frame that drew most
//   draw_calls, runs                           SDL draw calls of the game per frame, and the runs
//                                              of consecutive quads sharing texture and blend mode
//   calls_over_runs                            the most calls per run in any frame
//   alloc_frames, allocs_max                   frames that allocate on the heap although they
//                                              change no scene and decode no picture; the most
//                                              allocations in one of them
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/sdl/PlainQuads.h"
#include "bench/sdl/SdlCallMeter.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/ProcessStatus.h"
#include "desktop/Options.h"
#include "desktop/Session.h"
#include "desktop/StandInHost.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/AssetSource.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/platform/AppLoop.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/PictureStreamer.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "tools/headless/HeadlessRunner.h"
#include "tools/headless/SessionPlayable.h"
#include "tools/headless/Tour.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr std::size_t kFramesReserved = 1 << 15;  // a whole play is about 15,000 frames

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameSample {
    double wall = 0, cpu = 0;
    double decodeUpload = 0;
    int drawCalls = 0, runs = 0;
    std::int64_t drawnBytes = 0;
    std::uint64_t allocations = 0;
    bool changesScene = false;
    int decodes = 0;
    const char* screen = "";
    int items = 0;
    long residentKiB = 0;  // only when the frames are written out
    std::int64_t liveBytes = 0;
};

class NoCamera : public headless::Camera {
public:
    void shoot(const std::string&) override {}
};

// Runs of consecutive drawn quads that share texture and blend mode: the fewest draw calls that
// keep the order. Told by picture name, so that counting makes no texture (a picture the frame
// did not make, such as one at scale 0, stays unmade); quads that cover no pixel are not drawn.
int runsOf(const std::vector<engine::DrawItem>& items, const engine::sdl::TextureStore& textures) {
    int runs = 0;
    engine::PictureName last;
    int lastBlend = 0;
    bool lastFill = false, any = false;
    for (const engine::DrawItem& item : items) {
        if (engine::coversNoPixel(item)) continue;
        const bool fill = item.kind == engine::DrawItem::Kind::Fill;
        const engine::PictureName name = item.embedded.empty() ? item.picture : item.embedded;
        // Added, copied (an opaque picture at full opacity) or blended.
        const int blend = item.additive ? 2
                          : item.kind == engine::DrawItem::Kind::Picture && item.alpha >= 1.0f &&
                                  textures.opaque(item.picture)
                              ? 1
                              : 0;
        if (!any || fill != lastFill || (!fill && name != last) || blend != lastBlend) ++runs;
        any = true;
        last = name;
        lastFill = fill;
        lastBlend = blend;
    }
    return runs;
}

// The session played by the headless player, each frame drawn and timed.
class DrawnPlay : public harness::Playable {
public:
    DrawnPlay(desktop::Session& session, SDL_Renderer* sdl, std::vector<FrameSample>& samples)
        : session_(session), playable_(session), sdl_(sdl), renderer_(sdl), samples_(samples) {
        items_.reserve(4096);
        // As the entry starts the game: the first screen's pictures are decoded while the renderer
        // is made, before the first frame.
        std::vector<engine::PictureName> first;
        engine::sdl::picturesOf(playable_.controller().runningScene(), engine::sdl::PictureWalk::Shown,
                                first);
        renderer_.streamer().adopt(
            engine::sdl::PictureStreamer::decodeEarly(first, session_.game().pictures()));
        renderer_.streamer().waitForDecodes();
        open();
    }

    engine::ScreenController& controller() override { return playable_.controller(); }
    engine::Node* screen() const override { return playable_.screen(); }

    void touchDown(engine::Vec2 p, int id = 0) override {
        timed([&] { playable_.touchDown(p, id); });
    }
    void touchMove(engine::Vec2 p, int id = 0) override {
        timed([&] { playable_.touchMove(p, id); });
    }
    void touchUp(engine::Vec2 p, int id = 0) override {
        timed([&] { playable_.touchUp(p, id); });
    }

    void frame() override {
        engine::ScreenController& c = controller();
        const engine::Scene* before = c.runningScene();
        int gameCalls = 0;
        timed([&] {
            playable_.frame();
            renderer_.drawFrame(c);
            gameCalls = bench::sdlmeter::frame().drawCalls;
            session_.drawOver(sdl_);
            SDL_RenderPresent(sdl_);
        });
        current_.changesScene = current_.changesScene || c.runningScene() != before || c.hasPendingScene();
        const bench::sdlmeter::FrameCounts counts = bench::sdlmeter::frame();
        current_.decodeUpload = counts.decodeSeconds + counts.uploadSeconds;
        current_.decodes = counts.decodes;
        current_.drawnBytes = counts.drawnBytes;
        current_.drawCalls = gameCalls;
        // Outside the frame's figures: the draw list again, to count its runs.
        engine::buildDrawList(c, items_);
        current_.runs = runsOf(items_, renderer_.store());
        current_.items = static_cast<int>(items_.size());
        current_.screen = screen() ? typeid(*screen()).name() : "-";
        if (writesFrames_) current_.residentKiB = bench::statusKiB("VmRSS");
        current_.liveBytes = bench::sdlmeter::liveTextureBytes();
        samples_.push_back(current_);
        open();
    }

private:
    void open() {
        current_ = FrameSample{};
        bench::sdlmeter::beginFrame();
    }
    // Adds what `step` takes to the frame under way.
    template <class F>
    void timed(F step) {
        engine::ScreenController& c = controller();
        const engine::Scene* before = c.runningScene();
        const bench::AllocationScope counted;
        const double cpu0 = threadCpuSeconds();
        const auto wall0 = Clock::now();
        step();
        current_.wall += std::chrono::duration<double>(Clock::now() - wall0).count();
        current_.cpu += threadCpuSeconds() - cpu0;
        current_.allocations += counted.made().count;
        current_.changesScene = current_.changesScene || c.runningScene() != before || c.hasPendingScene();
    }

    desktop::Session& session_;
    headless::SessionPlayable playable_;
    SDL_Renderer* sdl_;
    engine::sdl::SdlRenderer renderer_;
    std::vector<FrameSample>& samples_;
    std::vector<engine::DrawItem> items_;
    FrameSample current_;
    const bool writesFrames_ = std::getenv("TIDYNEST_BENCH_FRAMES") != nullptr;
};

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-play-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void BM_WholePlay(benchmark::State& state) {
    std::vector<FrameSample> samples;
    samples.reserve(kFramesReserved);
    bool complete = false;
    std::int64_t peakTextures = 0;
    for (auto _ : state) {
        samples.clear();
        // As a new process: no particle file parsed, no picture size read, whatever ran before.
        engine::assets::bumpGeneration();
        TemporaryFolder store;
        desktop::Session::Config config;
        config.window = engine::platform::landscapeFrame(desktop::Options{}.window);
        config.seed = headless::kSeed;
        config.storeFolder = store.path();
        const int w = static_cast<int>(config.window.width), h = static_cast<int>(config.window.height);
        // The format of a desktop window's surface, which SDL's software renderer draws into there
        // (X11's 24-bit visual); SDL's blending has fast paths for it that other formats lack.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!sdl) {
            state.SkipWithError("no software renderer");
            if (surface) SDL_FreeSurface(surface);
            return;
        }
        {
            desktop::Session session(config, std::make_unique<engine::SilentAudioPlayer>(),
                                     std::make_shared<desktop::StandInHost>(config.window, nullptr));
            session.launch();
            bench::sdlmeter::resetPeak();
            DrawnPlay play(session, sdl, samples);
            NoCamera camera;
            complete = headless::playWholeGame(play, camera).allComplete();
            peakTextures = bench::sdlmeter::peakLiveTextureBytes();
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    if (!complete || samples.empty()) {
        state.SkipWithError("the headless player did not complete every room");
        return;
    }

    if (const char* dump = std::getenv("TIDYNEST_BENCH_FRAMES")) {
        if (FILE* f = std::fopen(dump, "w")) {
            int i = 0;
            for (const FrameSample& s : samples)
                std::fprintf(f, "%d %.3f %.3f %.3f %d %.2f %d %d %s %ld %.2f\n", i++, s.wall * 1e3,
                             s.cpu * 1e3, s.decodeUpload * 1e3, s.decodes, s.drawnBytes / kMiB, s.items,
                             s.changesScene, s.screen, s.residentKiB,
                             static_cast<double>(s.liveBytes) / kMiB);
            std::fclose(f);
        }
    }
    std::vector<double> wall, cpu;
    const FrameSample* worst = &samples[samples.size() > 1 ? 1 : 0];
    double decodeUploadMax = 0, callsOverRuns = 0, calls = 0, runs = 0;
    std::int64_t drawnBusiest = 0;
    std::uint64_t allocFrames = 0, allocsMax = 0;
    int over = 0, cpuOver = 0;
    for (const FrameSample& s : samples) {
        const bool first = &s == &samples.front();
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
        if (!first && s.wall > worst->wall) worst = &s;
        over += s.wall > kBudgetSeconds;
        cpuOver += s.cpu > kBudgetSeconds;
        if (!first) decodeUploadMax = std::max(decodeUploadMax, s.decodeUpload);
        drawnBusiest = std::max(drawnBusiest, s.drawnBytes);
        calls += s.drawCalls;
        runs += s.runs;
        if (s.runs > 0) callsOverRuns = std::max(callsOverRuns, static_cast<double>(s.drawCalls) / s.runs);
        if (!s.changesScene && s.decodes == 0 && s.allocations > 0) {
            ++allocFrames;
            allocsMax = std::max(allocsMax, s.allocations);
        }
    }
    if (calls == 0) {
        state.SkipWithError("no SDL draw call was seen: the SDL calls are not passing through the meter");
        return;
    }
    const double median = quantile(wall, 0.5);
    const auto n = static_cast<double>(samples.size());
    state.SetLabel(
        "targets: worst <= 1.5 x median, decode+upload <= 4 ms a frame, textures <= 1.3 x drawn, "
        "peak_rss <= 40 MB (38.1 MiB), 1 call a run, 0 alloc_frames");
    auto& k = state.counters;
    k["frames"] = n;
    k["worst_ms"] = worst->wall * 1e3;
    k["p99_ms"] = quantile(wall, 0.99) * 1e3;
    k["median_ms"] = median * 1e3;
    k["over_16ms"] = over;
    k["cpu_worst_ms"] = *std::max_element(cpu.begin() + (cpu.size() > 1 ? 1 : 0), cpu.end()) * 1e3;
    k["cpu_p99_ms"] = quantile(cpu, 0.99) * 1e3;
    k["cpu_median_ms"] = quantile(cpu, 0.5) * 1e3;
    k["cpu_over_16ms"] = cpuOver;
    k["worst_over_median"] = median > 0 ? worst->wall / median : 0;
    k["decode_upload_worst_ms"] = worst->decodeUpload * 1e3;
    k["decode_upload_max_ms"] = decodeUploadMax * 1e3;
    k["first_frame_ms"] = samples.front().wall * 1e3;
    k["first_decode_upload_ms"] = samples.front().decodeUpload * 1e3;
    k["peak_rss_MiB"] = static_cast<double>(bench::statusKiB("VmHWM")) / 1024.0;
    k["peak_texture_MiB"] = static_cast<double>(peakTextures) / kMiB;
    k["drawn_busiest_MiB"] = static_cast<double>(drawnBusiest) / kMiB;
    k["draw_calls"] = calls / n;
    k["runs"] = runs / n;
    k["calls_over_runs"] = callsOverRuns;
    k["alloc_frames"] = static_cast<double>(allocFrames);
    k["allocs_max"] = static_cast<double>(allocsMax);
}
BENCHMARK(BM_WholePlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
