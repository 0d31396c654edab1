// Every packaged asset read goes through the engine's one asset source. With an in-memory source
// holding all of them and no asset folder on disk, the bathroom is cleaned to completion by
// touches, its frames are drawn from those pictures, and its sounds decode from those bytes.
#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/render/sdl/Offscreen.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"
#include "tests/support/OffscreenFixture.h"

namespace {

namespace fs = std::filesystem;

// Every file of the staged asset folder, by name.
std::unique_ptr<engine::MemoryAssetSource> everyAssetInMemory() {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    for (const auto& entry : fs::directory_iterator(fs::path(TIDYNEST_STAGED_ASSETS)))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            source->add(entry.path().filename().string(),
                        std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
        }
    return source;
}

// True for the magenta and black checker the renderer draws for a picture it has not got.
bool isPlaceholderColour(engine::sdl::Rgba c) {
    return (c.r > 240 && c.g < 16 && c.b > 240) || (c.r < 8 && c.g < 8 && c.b < 8);
}

class MemoryAssets : public ::testing::Test {
protected:
    MemoryAssets() {
        engine::logsink::clear();
        auto source = everyAssetInMemory();
        held = source->size();
        engine::assets::setSource(std::move(source));
        // Nothing to find on disk: a folder that is not there.
        engine::assets::setSearchPaths({(fs::temp_directory_path() / "tidynest-no-such-folder").string()});
    }
    ~MemoryAssets() override {
        engine::assets::setSource(nullptr);
        engine::assets::resetSearchPaths();
    }
    std::size_t held = 0;
};

TEST_F(MemoryAssets, TheBathroomIsCleanedDrawnAndHeardFromMemoryAlone) {
    ASSERT_GT(held, 100u) << "the packaged assets were not found to load into memory";
    harness::GameHarness game(harness::GameHarness::Options::in(harness::kWide));
    game.controller().replaceScene(Bathroom::createScene());
    game.frame();
    harness::RoomPlayer player(game);
    ASSERT_TRUE(player.playToCompletion()) << player.problem();

    // Drawn: the finished room, every picture decoded from memory, no placeholder anywhere.
    engine::sdl::OffscreenRenderer out(static_cast<int>(harness::kWide.width),
                                       static_cast<int>(harness::kWide.height));
    ASSERT_TRUE(out.ok());
    out.render(game.controller());
    int placeholderLike = 0, samples = 0;
    std::set<std::uint32_t> colours;
    for (int y = 8; y < out.height(); y += 16)
        for (int x = 8; x < out.width(); x += 16) {
            const engine::sdl::Rgba c = out.pixel(x, y);
            ++samples;
            placeholderLike += isPlaceholderColour(c);
            colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        }
    EXPECT_LT(placeholderLike, samples / 50) << "placeholders or black where the room's pictures belong";
    EXPECT_GT(colours.size(), 20u) << "the room's pictures are not drawn";

    // Heard: every sound the room played decodes from memory through the mixer.
    std::set<std::string> effects, music;
    for (const auto& call : game.audio().calls()) {
        if (call.what == "play") effects.insert(call.file);
        if (call.what == "music") music.insert(call.file);
    }
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(music.empty());
    auto player2 = engine::sdl::SdlMixerAudioPlayer::create();
    auto* mixer = dynamic_cast<engine::sdl::SdlMixerAudioPlayer*>(player2.get());
    ASSERT_NE(mixer, nullptr) << "no mixer on the dummy audio driver";
    for (const auto& file : effects) mixer->playEffect(file, false, 1.0f, 0.0f, 0.0f);
    for (const auto& file : music) {
        mixer->playBackgroundMusic(file, false);
        EXPECT_TRUE(mixer->isMusicPlaying()) << file;
    }

    for (const auto& entry : engine::logsink::entries()) {
        EXPECT_EQ(entry.text.find("missing picture"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("sound \""), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("cannot"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("particle file"), std::string::npos) << entry.text;
    }
}

}  // namespace
