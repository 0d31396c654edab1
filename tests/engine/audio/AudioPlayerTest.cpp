/*
 * Holds the recording and the silent player to the same promises through the AudioPlayer
 * interface, then checks the log that the recording player keeps. The shared tests get a fresh
 * player each and look only at ids and volumes, which do not depend on sound being heard. The
 * recording tests follow an effect by the id its play returned, which links the play, its stop and
 * the list of effects still sounding.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "engine/audio/RecordingAudioPlayer.h"
#include "engine/audio/SilentAudioPlayer.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What every backend promises, whatever it does with the sound.
struct Backend {
    const char* label;
    std::function<std::unique_ptr<AudioPlayer>()> make;
};

class AudioBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used in this initialiser.
    std::unique_ptr<AudioPlayer> player = GetParam().make();
};

TEST_P(AudioBackendTest, EveryPlayGetsItsOwnNonZeroId) {
    std::set<unsigned int> ids;
    // The same file is played each time, and the set drops repeated ids, so a size of 20 proves
    // that ids belong to plays and not to files.
    for (int i = 0; i < 20; ++i) ids.insert(player->playEffect("tap.wav", false, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_P(AudioBackendTest, VolumesAreKept) {
    player->setBackgroundMusicVolume(0.25f);
    player->setEffectsVolume(0.75f);
    EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(player->effectsVolume(), 0.75f);
}

TEST_P(AudioBackendTest, StoppingUnknownOrFinishedIdsIsHarmless) {
    const unsigned int id = player->playEffect("tap.wav", false, 1.0f, 0.0f, 1.0f);
    player->stopEffect(id);
    // By now the id belongs to an effect already stopped, which must be as harmless as an id of 0.
    player->stopEffect(id);
    player->stopEffect(0);
    player->stopEffect(id + 1000);
    player->stopAllEffects();
    player->stopAllEffects();
    EXPECT_NE(player->playEffect("tap.wav", false, 1.0f, 0.0f, 1.0f), 0u) << "still playing afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Backends, AudioBackendTest,
    ::testing::Values(Backend{"recording", [] { return std::make_unique<RecordingAudioPlayer>(); }},
                      Backend{"silent", [] { return std::make_unique<SilentAudioPlayer>(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RecordingAudioTest, RecordsEveryCallWithItsSettings) {
    RecordingAudioPlayer audio;
    audio.playBackgroundMusic("theme.ogg", true);
    audio.setBackgroundMusicVolume(0.5f);
    const unsigned int id = audio.playEffect("splash.wav", false, 1.5f, -0.5f, 0.8f);
    audio.stopEffect(id);
    audio.setEffectsVolume(0.3f);
    audio.stopAllEffects();

    const auto& calls = audio.calls();
    // ASSERT ends the test here on a wrong count, so the indexing below cannot run past the end of
    // the log.
    ASSERT_EQ(calls.size(), 6u);
    std::vector<std::string> what;
    for (const auto& c : calls) what.push_back(c.what);
    EXPECT_THAT(what, ElementsAre("music", "musicVolume", "play", "stop", "effectsVolume", "stopAll"));
    EXPECT_EQ(calls[0].file, "theme.ogg");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_FLOAT_EQ(calls[1].value, 0.5f);
    EXPECT_EQ(calls[2].file, "splash.wav");
    EXPECT_EQ(calls[2].id, id);
    EXPECT_FLOAT_EQ(calls[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[2].pan, -0.5f);
    // One record type serves every kind of call: value holds the effect's own volume here and the
    // new overall volume in the two volume calls.
    EXPECT_FLOAT_EQ(calls[2].value, 0.8f);
    EXPECT_FALSE(calls[2].loop);
    EXPECT_EQ(calls[3].id, id);
    EXPECT_FLOAT_EQ(calls[4].value, 0.3f);
    EXPECT_EQ(audio.music(), "theme.ogg");
    EXPECT_TRUE(audio.musicLooping());
}

TEST(RecordingAudioTest, AnEffectSoundsUntilItIsStopped) {
    RecordingAudioPlayer audio;
    const unsigned int a = audio.playEffect("a.wav", true, 1, 0, 1);
    audio.playEffect("b.wav", false, 1, 0, 1);
    audio.playEffect("a.wav", false, 1, 0, 1);
    EXPECT_THAT(audio.soundingEffects(), ElementsAre("a.wav", "b.wav", "a.wav"));
    EXPECT_THAT(audio.playedEffects(), ElementsAre("a.wav", "b.wav", "a.wav"));
    EXPECT_EQ(audio.countPlayed("a.wav"), 2);

    // Stopping goes by id and not by file name: only the first a.wav falls silent, the later play
    // of the same file sounds on, and the unknown id on the next line changes nothing.
    audio.stopEffect(a);
    audio.stopEffect(a + 100);
    EXPECT_THAT(audio.soundingEffects(), ElementsAre("b.wav", "a.wav"));
    audio.stopAllEffects();
    EXPECT_THAT(audio.soundingEffects(), IsEmpty());
    EXPECT_THAT(audio.playedEffects(), ElementsAre("a.wav", "b.wav", "a.wav")) << "the history stays";

    // Unlike stopping, clearing drops the history too, so the count of plays returns to 0.
    audio.clear();
    EXPECT_THAT(audio.calls(), IsEmpty());
    EXPECT_EQ(audio.countPlayed("a.wav"), 0);
}

}  // namespace
}  // namespace engine
