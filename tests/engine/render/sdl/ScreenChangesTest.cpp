// Pictures around a screen change under the library's frame loop: the incoming screen's are
// decoded on the worker while the old one darkens and become textures a few a frame; one drawn
// before its turn still looks right; when the fade ends the departed screen's textures go and
// those the new one names stay.
#include <algorithm>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/AssetSource.h"
#include "engine/picture/DecodeWorker.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GamePlayer.h"
#include "screens/MainScreen.h"
#include "tests/support/LoopFixture.h"

namespace library_test {
namespace {

using engine::sdl::PictureStreamer;
using engine::sdl::TextureStore;

constexpr int kPerFrame = 2;
constexpr double kNoTimeLimit = 60.0;  // only the count paces the uploads: emulation is slow

// The main screen's play button tapped, turns run until the fade to the level selection runs.
engine::TransitionFade* tapPlayAndWaitForTheFade(LoopGame& g, LoopPlayable& p) {
    p.advance(harness::kListensAfter);
    auto* main = p.screenAs<MainScreen>();
    if (!main) return nullptr;
    harness::tapCentreOf(p, main->playButton);
    for (int i = 0; i < 120; ++i) {
        g.turns(1);
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(g.game().controller().runningScene()))
            return fade;
    }
    return nullptr;
}

std::vector<engine::PictureName> shownBy(const engine::Node* root) {
    std::vector<engine::PictureName> names;
    engine::sdl::picturesOf(root, engine::sdl::PictureWalk::Shown, names);
    std::sort(names.begin(), names.end(), [](auto a, auto b) { return a.id() < b.id(); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<Uint32> pixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint32> out(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) out.clear();
    return out;
}

TEST(DecodeAhead, TheIncomingScreensPicturesAreTexturesBeforeTheFadesMiddleMadeAFewAFrame) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    LoopPlayable p(g);
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kNoTimeLimit);
    engine::TransitionFade* fade = tapPlayAndWaitForTheFade(g, p);
    ASSERT_NE(fade, nullptr);
    const std::vector<engine::PictureName> incoming = shownBy(fade->inScene());
    // Entered from the main screen, the level selection keeps its curtain at scale 0: not shown,
    // not decoded.
    EXPECT_EQ(std::count(incoming.begin(), incoming.end(), engine::PictureName("Loading_Bg1.png")), 0);
    std::size_t fresh = 0;
    for (auto name : incoming) fresh += !store.holds(name);
    ASSERT_GE(fresh, 5u) << "the level selection has pictures of its own";
    const PictureStreamer::Counts atStart = textures.counts();

    int most = 0, frames = 0;
    while (!fade->inScene()->isVisible()) {
        ASSERT_LT(++frames, 60) << "the fade reaches its middle";
        textures.waitForDecodes();  // the worker's speed out of the test: only the pace counts
        g.turns(1);
        most = std::max(most, textures.counts().uploadsLastFrame);
        if (!fade->inScene()->isVisible()) {
            EXPECT_LE(textures.counts().uploadsLastFrame, kPerFrame);
        }
    }
    EXPECT_EQ(most, kPerFrame) << "the textures are made as fast as the pace allows, no faster";
    for (auto name : incoming) EXPECT_TRUE(store.holds(name)) << name << " by the fade's middle";
    EXPECT_EQ(textures.counts().madeAhead - atStart.madeAhead, fresh);
    EXPECT_EQ(textures.counts().decodedOnDraw, atStart.decodedOnDraw)
        << "nothing decoded on the loop's thread";
    EXPECT_EQ(textures.onTheirWay(), 0u);
    EXPECT_FALSE(store.holds("Loading_Bg1.png"));
}

// The level selection's frame just after its fade ends, with decoding ahead paced as given.
std::vector<Uint32> levelScreenAfterItsFade(int perFrame, bool waitForTheWorker,
                                            PictureStreamer::Counts* counts) {
    LoopGame g;
    if (!g.ok()) return {};
    LoopPlayable p(g);
    PictureStreamer& textures = g.loop().renderer().streamer();
    textures.setUploadPace(perFrame, kNoTimeLimit);
    engine::TransitionFade* fade = tapPlayAndWaitForTheFade(g, p);
    if (!fade) return {};
    const auto* fadeScene = g.game().controller().runningScene();
    for (int i = 0; i < 200 && g.game().controller().runningScene() == fadeScene; ++i) {
        if (waitForTheWorker) textures.waitForDecodes();
        g.turns(1);
    }
    if (counts) *counts = textures.counts();
    return pixels(g.renderer());
}

TEST(DecodeAhead, APictureDrawnBeforeItsTextureWasMadeLooksAsItWouldHave) {
    const std::vector<Uint32> paced = levelScreenAfterItsFade(kPerFrame, true, nullptr);
    PictureStreamer::Counts counts;
    // None made ahead: each is taken from the worker (waiting for it, or decoded on the spot when
    // still queued) by the frame that first draws it.
    const std::vector<Uint32> unpaced = levelScreenAfterItsFade(0, false, &counts);
    ASSERT_FALSE(paced.empty());
    EXPECT_EQ(counts.uploadsLastFrame, 0);
    EXPECT_TRUE(unpaced == paced) << "the same frame, pixel for pixel";
}

std::shared_ptr<engine::Scene> sceneOf(std::vector<const char*> pictures) {
    auto scene = engine::Scene::create();
    float x = 150;
    for (const char* name : pictures) {
        auto s = engine::Sprite::create(name);
        s->setPosition(x, 384);
        x += 250;
        scene->addChild(s);
    }
    return scene;
}

// A pace no band fits in: each frame fills its one band and no more.
constexpr double kOneBandAFrame = 1e-9;

// The frame showing `picture` alone, after it was decoded ahead and `bandsBefore` frames filled
// part of its texture (none: it is decoded when first drawn).
std::vector<Uint32> frameShowing(const char* picture, int bandsBefore) {
    LoopGame g;
    if (!g.ok()) return {};
    engine::ScreenController& c = g.game().controller();
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kOneBandAFrame);
    c.replaceScene(sceneOf({"Level1.png"}));
    g.turns(2);
    if (bandsBefore > 0) {
        textures.tell({engine::PictureName(picture)});
        textures.waitForDecodes();
        g.turns(bandsBefore);
        if (store.holds(picture) || textures.onTheirWay() != 1) return {};  // still being filled
    }
    c.replaceScene(sceneOf({picture}));
    g.turns(1);
    if (!store.holds(picture)) return {};
    return pixels(g.renderer());
}

// A full-screen picture's texture is filled a band of rows a frame, so no frame copies it whole;
// drawn before it is whole, the rest is filled at once and it looks as it would have.
TEST(DecodeAhead, AFullScreenPictureIsFilledOverFramesAndFinishedWhenDrawnEarlier) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kOneBandAFrame);
    g.turns(2);
    const char* curtain = "Loading_Bg2.png";  // 1280 x 768: 3.75 MiB
    textures.tell({engine::PictureName(curtain)});
    textures.waitForDecodes();
    int frames = 0;
    while (!store.holds(curtain) && frames < 20) {
        g.turns(1);
        ++frames;
    }
    EXPECT_EQ(frames, 4) << "a MiB of rows a frame";
    EXPECT_EQ(textures.onTheirWay(), 0u);

    const std::vector<Uint32> decodedOnDraw = frameShowing(curtain, 0);
    const std::vector<Uint32> finishedOnDraw = frameShowing(curtain, 2);
    ASSERT_FALSE(decodedOnDraw.empty());
    ASSERT_FALSE(finishedOnDraw.empty()) << "drawn while half filled";
    EXPECT_TRUE(finishedOnDraw == decodedOnDraw) << "the same frame, pixel for pixel";
}

// The worker stops while as many decoded pictures as it may hold wait to be taken, and goes on
// as they are taken: a screen's pictures do not all sit decoded beside their textures.
TEST(DecodeAhead, TheWorkerWaitsWhileItsDecodedPicturesAreNotTaken) {
    LoopGame g;  // the game's assets, found as the game finds them
    ASSERT_TRUE(g.ok());
    engine::picture::DecodeWorker worker;
    worker.setMostWaiting(2);
    const std::vector<std::string> names = {"Level1.png", "Level2.png", "Level3.png", "Level4.png",
                                            "Level5.png"};
    for (const std::string& n : names) {
        const std::string location = engine::assets::source().locate(n);
        ASSERT_FALSE(location.empty()) << n;
        worker.submit({engine::PictureName(n), location, {}, {}, engine::picture::PixelFormat::Bgra8888});
    }
    std::vector<engine::picture::DecodeWorker::Result> taken;
    worker.waitUntilIdle();
    worker.takeFinished(taken, 1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].key, engine::PictureName("Level1.png"));
    worker.waitUntilIdle();
    worker.takeFinished(taken);
    EXPECT_EQ(taken.size(), 2u) << "two waiting, no more, however long it had";
    worker.waitUntilIdle();
    worker.takeFinished(taken);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].key, engine::PictureName("Level5.png"));
    EXPECT_FALSE(taken[1].picture.image.empty()) << taken[1].picture.refusal;
    EXPECT_EQ(worker.outstanding(), 0u);
}

TEST(DecodeAhead, FromTheFadesMiddleTheDepartedScreensTexturesGoAndSharedOnesStay) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    engine::ScreenController& c = g.game().controller();
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    c.replaceScene(sceneOf({"Level1.png", "Level2.png"}));
    g.turns(2);
    SDL_Texture* shared = textures.texture("Level2.png");
    ASSERT_TRUE(store.holds("Level1.png"));

    auto next = sceneOf({"Level2.png", "Level3.png"});
    auto hidden = engine::Sprite::create("Level4.png");  // named by the new screen, shown later
    hidden->setVisible(false);
    next->addChild(hidden);
    g.turns(1);
    ASSERT_NE(textures.texture("Level4.png"), nullptr);  // a texture already, from earlier
    c.replaceScene(engine::TransitionFade::create(0.5, next));
    for (int i = 0; i < 8; ++i) g.turns(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(c.runningScene());
    ASSERT_NE(fade, nullptr) << "still fading";
    ASSERT_TRUE(fade->outScene()->isVisible()) << "still darkening";
    EXPECT_TRUE(store.holds("Level1.png")) << "the old screen still shows while it darkens";
    for (int i = 0; i < 30 && fade->outScene()->isVisible(); ++i) g.turns(1);
    g.turns(1);
    ASSERT_EQ(c.runningScene(), fade) << "the new screen coming up from black";
    EXPECT_FALSE(store.holds("Level1.png")) << "only the departed screen drew it, hidden from the middle on";
    EXPECT_TRUE(store.holds("Level3.png"));
    for (int i = 0; i < 30 && dynamic_cast<engine::TransitionFade*>(c.runningScene()); ++i) g.turns(1);
    ASSERT_EQ(c.runningScene(), next.get());

    EXPECT_FALSE(store.holds("Level1.png")) << "only the departed screen drew it";
    EXPECT_EQ(textures.texture("Level2.png"), shared) << "both screens draw it: kept, not made again";
    EXPECT_TRUE(store.holds("Level3.png"));
    EXPECT_TRUE(store.holds("Level4.png")) << "the new screen names it";
}

TEST(DecodeAhead, WhenAFadeStartsPicturesNeitherSceneShowsGoWhileTheOldScenesStay) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    engine::ScreenController& c = g.game().controller();
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    auto scene = sceneOf({"Loading_Bg1.png", "Level1.png"});
    auto* curtain = static_cast<engine::Sprite*>(scene->children().front().get());
    c.replaceScene(scene);
    g.turns(2);
    curtain->setPicture("Loading_Bg2.png");  // as an animation moves on
    g.turns(2);
    ASSERT_TRUE(store.holds("Loading_Bg1.png")) << "not idle long enough to go by itself";
    // Shown a moment ago, hidden since: the old scene only darkens, so it is not needed again.
    auto* card = static_cast<engine::Sprite*>(scene->children().back().get());
    card->setVisible(false);
    g.turns(1);
    ASSERT_TRUE(store.holds("Level1.png"));
    const PictureStreamer::Counts before = textures.counts();
    c.replaceScene(engine::TransitionFade::create(1.0, sceneOf({"Level3.png"})));
    g.turns(1);
    EXPECT_EQ(textures.counts().decodedOnDraw, before.decodedOnDraw) << "the old scene's textures were kept";
    EXPECT_FALSE(store.holds("Loading_Bg1.png"));
    EXPECT_FALSE(store.holds("Level1.png")) << "hidden in the old scene";
    EXPECT_TRUE(store.holds("Loading_Bg2.png")) << "the old scene shows it until the fade's middle";
}

// A frame animation's later frames are decoded ahead on the worker and made textures as they are
// first shown, as the frame before goes: no frame is decoded on the loop's thread, and one
// full-screen frame is held as a texture at a time, not the one shown beside the next one's
// texture and its decoded copy.
TEST(DecodeAhead, AFrameAnimationsLaterFramesAreDecodedBeforeTheyAreShownAndHeldOneAtATime) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    engine::ScreenController& c = g.game().controller();
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kNoTimeLimit);
    auto scene = sceneOf({"Loading_Bg1.png"});
    auto* curtain = static_cast<engine::Sprite*>(scene->children().front().get());
    c.replaceScene(scene);
    g.turns(2);
    const PictureStreamer::Counts before = textures.counts();
    const std::vector<std::string> frames = {"Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png"};
    curtain->runAction(engine::actions::animate(frames, 0.2));
    std::size_t mostHeld = 0;
    bool nextDecodedAhead = true;
    for (int i = 0; i < 40; ++i) {
        textures.waitForDecodes();
        g.turns(1);
        mostHeld = std::max<std::size_t>(
            mostHeld,
            std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return store.holds(f); }));
        // Whatever frame is shown, the next is decoded and waiting to be shown.
        const auto shown = std::find(frames.begin(), frames.end(), curtain->picture());
        if (shown != frames.end() && shown + 1 != frames.end()) {
            textures.waitForDecodes();
            textures.upload();
            nextDecodedAhead = nextDecodedAhead && textures.stage(engine::PictureName(*(shown + 1))) ==
                                                       PictureStreamer::Stage::Decoded;
        }
    }
    ASSERT_EQ(curtain->picture(), "Loading_Bg3.png");
    EXPECT_EQ(textures.counts().decodedOnDraw, before.decodedOnDraw) << "no frame decoded when first shown";
    EXPECT_EQ(textures.counts().madeAhead - before.madeAhead, 2u);
    EXPECT_TRUE(nextDecodedAhead);
    // The one shown alone: full-screen frames are not held two at once, and those shown go as the
    // animation moves on.
    EXPECT_EQ(mostHeld, 1u);
    EXPECT_FALSE(store.holds("Loading_Bg1.png"));
    EXPECT_FALSE(store.holds("Loading_Bg2.png"));
    EXPECT_TRUE(store.holds("Loading_Bg3.png"));
}

TEST(DecodeAhead, AnAnimationOfTheIncomingScreenKeepsItsFramesWhenTheFadeEnds) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    engine::ScreenController& c = g.game().controller();
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kNoTimeLimit);
    g.turns(2);
    // Built with the screen inside a frame, as the game asks for a change (the level selection's
    // curtain is): the animation plays after the fade.
    std::shared_ptr<engine::Scene> next;
    engine::Sprite* curtain = nullptr;
    c.runningScene()->runAction(engine::actions::callFunc([&] {
        next = sceneOf({"Loading_Bg1.png"});
        curtain = static_cast<engine::Sprite*>(next->children().front().get());
        curtain->runAction(engine::actions::sequence(
            engine::actions::delay(0.7),
            engine::actions::animate({"Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png"}, 0.2)));
        engine::ScreenController::current()->replaceScene(engine::TransitionFade::create(0.5, next));
    }));
    const PictureStreamer::Counts before = textures.counts();
    bool laterFramesWhileFading = false;
    for (int i = 0; i < 90; ++i) {
        textures.waitForDecodes();
        g.turns(1);
        // Its waiting first, the animation has not started: its later frames are not held yet.
        if (dynamic_cast<engine::TransitionFade*>(c.runningScene()))
            laterFramesWhileFading =
                laterFramesWhileFading || store.holds("Loading_Bg2.png") || store.holds("Loading_Bg3.png");
    }
    EXPECT_FALSE(laterFramesWhileFading);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(c.runningScene(), next.get());
    ASSERT_EQ(curtain->picture(), "Loading_Bg3.png");
    EXPECT_EQ(textures.counts().decodedOnDraw, before.decodedOnDraw) << "no frame decoded when first shown";
}

// On Android the activity may come back in the same process, and a new game starts there: the
// frames an ended game's animation told as coming are not decoded for it.
TEST(DecodeAhead, AnEndedGamesAnimationIsNoHintToTheNextGameInTheSameProcess) {
    const std::vector<std::string> frames = {"Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png"};
    {
        LoopGame ended;
        ASSERT_TRUE(ended.ok());
        auto scene = sceneOf({"Loading_Bg1.png"});
        auto* curtain = static_cast<engine::Sprite*>(scene->children().front().get());
        ended.game().controller().replaceScene(scene);
        ended.turns(2);
        curtain->runAction(engine::actions::animate(frames, 0.2));
        ended.turns(1);
    }
    LoopGame g;
    ASSERT_TRUE(g.ok());
    PictureStreamer& textures = g.loop().renderer().streamer();
    TextureStore& store = g.loop().renderer().store();
    textures.setUploadPace(kPerFrame, kNoTimeLimit);
    for (int i = 0; i < 5; ++i) {
        textures.waitForDecodes();
        g.turns(1);
    }
    for (const std::string& f : frames) EXPECT_FALSE(store.holds(f)) << f << ", told by the game before";
}

// As the entry starts: the window first, the game launched, its first screen's pictures sent to
// the worker, and only then the renderer, which takes them over.
TEST(DecodeAhead, TheFirstScreensPicturesDecodedWhileTheRendererIsMadeAreDrawnFromTheWorker) {
    setDummyDrivers();
    std::string why;
    auto window = engine::platform::Window::open("test", {640, 480}, why, false, false);
    ASSERT_NE(window, nullptr) << why;
    EXPECT_EQ(window->sdlRenderer(), nullptr);
    desktop_test::TempDir dir;
    {
        app::GameSession game({{640, 480}, 5, dir.file("data")}, nullptr, nullptr);
        game.launch();
        const std::vector<engine::PictureName> first = shownBy(game.controller().runningScene());
        ASSERT_GE(first.size(), 5u);
        PictureStreamer::EarlyPictures early = PictureStreamer::decodeEarly(first, game.game().pictures());
        EXPECT_EQ(early.names.size(), first.size());
        ASSERT_TRUE(window->openRenderer(why)) << why;
        NotingTarget target(game);
        engine::platform::AppLoop loop(*window, target);
        PictureStreamer& textures = loop.renderer().streamer();
        TextureStore& store = loop.renderer().store();
        textures.adopt(std::move(early));
        textures.waitForDecodes();  // as when making the renderer took longer (a GL context does)
        loop.turn();
        for (auto name : first) EXPECT_TRUE(store.holds(name)) << name;
        EXPECT_EQ(textures.counts().madeAhead, first.size());
        EXPECT_EQ(textures.counts().decodedOnDraw, 0u) << "none decoded on the loop's thread";
    }
    window.reset();
    SDL_Quit();
}

TEST(DecodeAhead, EndingTheGameWhilePicturesAreBeingDecodedLeavesNothingRunning) {
    for (int round = 0; round < 3; ++round) {
        LoopGame g;
        ASSERT_TRUE(g.ok());
        LoopPlayable p(g);
        ASSERT_NE(tapPlayAndWaitForTheFade(g, p), nullptr);
        // The worker holds the level selection's pictures (the sanitizers watch the ending).
        EXPECT_GT(g.loop().renderer().streamer().onTheirWay(), 0u);
    }
}

}  // namespace
}  // namespace library_test
