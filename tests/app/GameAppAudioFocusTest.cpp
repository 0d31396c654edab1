// Another app taking the sound (a call, a voice prompt) and giving it back, as the host reports
// it, mixed with the game going to the background and the child's sound switch: what the child
// hears after each step (the music's and the effects' volumes).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

using harness::GameHarness;

namespace {

enum class Step {
    LoseFocus,
    GainFocus,
    Background,
    Foreground,
    SoundSwitch,      // the child taps the main screen's sound button
    ToLevelAndBack,   // play, then the back key: the main screen is built again
    IntoTheBathroom,  // play, then the level screen's first card: a room
};

const char* name(Step s) {
    switch (s) {
        case Step::LoseFocus:
            return "lose focus";
        case Step::GainFocus:
            return "gain focus";
        case Step::Background:
            return "background";
        case Step::Foreground:
            return "foreground";
        case Step::SoundSwitch:
            return "sound switch";
        case Step::ToLevelAndBack:
            return "to the level screen and back";
        case Step::IntoTheBathroom:
            return "into the bathroom";
    }
    return "?";
}

struct Heard {
    float music, effects;
};

struct Scenario {
    const char* label;
    std::vector<std::pair<Step, Heard>> steps;  // each step, and what is heard after it
};
std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.label; }

void perform(GameHarness& game, Step step) {
    switch (step) {
        case Step::LoseFocus:
            callAudioFocusChanged(false);
            break;
        case Step::GainFocus:
            callAudioFocusChanged(true);
            break;
        case Step::Background:
            game.enterBackground();
            break;
        case Step::Foreground:
            game.enterForeground();
            break;
        case Step::SoundSwitch: {
            auto* main = game.screenAs<MainScreen>();
            ASSERT_NE(main, nullptr);
            game.tapOn(main->soundButton);
            game.advance(0.6);  // the switch is busy for half a second
            break;
        }
        case Step::ToLevelAndBack: {
            auto* main = game.screenAs<MainScreen>();
            ASSERT_NE(main, nullptr);
            game.tapOn(main->playButton);
            game.advance(1.6);  // the play button's delay and the fade
            ASSERT_NE(game.screenAs<LevelScreen>(), nullptr);
            game.advance(2.1);  // until it listens
            game.back();
            game.advance(2.1);
            ASSERT_NE(game.screenAs<MainScreen>(), nullptr);
            break;
        }
        case Step::IntoTheBathroom: {
            auto* main = game.screenAs<MainScreen>();
            ASSERT_NE(main, nullptr);
            game.tapOn(main->playButton);
            game.advance(1.6 + 2.1);
            auto* levels = game.screenAs<LevelScreen>();
            ASSERT_NE(levels, nullptr);
            game.tapOn(levels->levelCards[0].get());
            game.advance(0.5 + 1.0 + 2.1);
            ASSERT_NE(game.screenAs<Bathroom>(), nullptr);
            break;
        }
    }
}

class AudioFocusPlay : public ::testing::TestWithParam<Scenario> {};

TEST_P(AudioFocusPlay, TheSoundPausesWithoutTheFocusAndReturnsOnlyWhenNothingHoldsItBack) {
    GameHarness game;
    game.advance(2.1);  // the main screen listens; its music plays at 0.8
    ASSERT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.8f);
    ASSERT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    std::string done;
    for (const auto& [step, heard] : GetParam().steps) {
        done += std::string(done.empty() ? "" : ", ") + name(step);
        perform(game, step);
        if (step != Step::Background) game.advance(0.1);
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), heard.music) << "music after " << done;
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), heard.effects) << "effects after " << done;
    }
    EXPECT_EQ(game.audio().music(), "bg.mp3") << "the music is never restarted";
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Focus, AudioFocusPlay,
    ::testing::Values(
        // The focus gives back what the game asked for last: the main screen's 0.8 for the music.
        Scenario{"LostThenBack", {{S::LoseFocus, {0, 0}}, {S::GainFocus, {0.8f, 1}}}},
        Scenario{"LostTwiceThenBack",
                 {{S::LoseFocus, {0, 0}}, {S::LoseFocus, {0, 0}}, {S::GainFocus, {0.8f, 1}}}},
        Scenario{"LostAndBackInARoom",
                 {{S::IntoTheBathroom, {0.8f, 1}}, {S::LoseFocus, {0, 0}}, {S::GainFocus, {0.8f, 1}}}},
        Scenario{"LostAndBackInARoomAfterTheBackground",
                 {{S::IntoTheBathroom, {0.8f, 1}},
                  {S::Background, {0, 0}},
                  {S::Foreground, {1, 1}},
                  {S::LoseFocus, {0, 0}},
                  {S::GainFocus, {1, 1}}}},
        Scenario{"BackWhileInTheBackground",
                 {{S::LoseFocus, {0, 0}},
                  {S::Background, {0, 0}},
                  {S::GainFocus, {0, 0}},
                  {S::Foreground, {1, 1}}}},
        Scenario{"ForegroundWithoutTheFocus",
                 {{S::Background, {0, 0}},
                  {S::LoseFocus, {0, 0}},
                  {S::Foreground, {0, 0}},
                  {S::GainFocus, {1, 1}}}},
        // The switch turns the music off and leaves the effects: so it is again after the focus.
        Scenario{"SoundSwitchedOffStaysOff",
                 {{S::SoundSwitch, {0, 1}}, {S::LoseFocus, {0, 0}}, {S::GainFocus, {0, 1}}}},
        Scenario{"SoundSwitchedOffThenTheBackgroundKeepsBothOff",
                 {{S::SoundSwitch, {0, 1}},
                  {S::Background, {0, 0}},
                  {S::Foreground, {0, 0}},
                  {S::LoseFocus, {0, 0}},
                  {S::GainFocus, {0, 0}}}},
        Scenario{"SoundSwitchedOnWithoutTheFocusWaitsForIt",
                 {{S::SoundSwitch, {0, 1}},
                  {S::LoseFocus, {0, 0}},
                  {S::SoundSwitch, {0, 0}},
                  {S::GainFocus, {0.8f, 1}}}},
        Scenario{"MainScreenBuiltWithoutTheFocusStaysQuiet",
                 {{S::LoseFocus, {0, 0}}, {S::ToLevelAndBack, {0, 0}}, {S::GainFocus, {0.8f, 1}}}},
        Scenario{"FocusReportedWithoutALossKeepsTheMenuVolume", {{S::GainFocus, {0.8f, 1}}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioFocus, AnEffectPlayedWithoutTheFocusIsNotHeard) {
    GameHarness game;
    game.advance(2.1);
    callAudioFocusChanged(false);
    auto* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    const std::size_t before = game.audio().calls().size();
    game.tapOn(main->titleSprite);  // the title sparkles with a sound
    bool played = false;
    for (std::size_t i = before; i < game.audio().calls().size(); ++i)
        played = played || game.audio().calls()[i].what == "play";
    EXPECT_TRUE(played) << "the game plays on as before";
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f) << "but nobody hears it";
    EXPECT_FALSE(game.controller().isPaused()) << "game time goes on: only the sound pauses";
}

}  // namespace
