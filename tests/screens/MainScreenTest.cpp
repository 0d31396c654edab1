// The main screen as a child meets it: what it shows and how it moves, the quiet first two
// seconds, play, the sound switch, the title, the host buttons and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GameHarness.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/screens/WobbleChecks.h"
#include "tests/support/Windows.h"

using harness::GameHarness;

namespace {
// Seconds from launch until the screen answers input. IgnoresEverythingForTheFirstTwoSeconds holds
// both sides of it: a tap at 1.9 s does nothing, the same tap 0.1 s later works. Tests that need
// input must first advance the clock by this much.
constexpr double kListensAfter = 2.0;
// The order counts: the title test expects a draw n to play entry n % 4, so reordering the list
// breaks it.
const std::vector<std::string> kTitleSounds = {"sparkle.mp3", "Sparkle101.mp3", "Sparkle86.mp3",
                                               "Sparkle78.mp3"};
// Here the order is free, since the list is only searched. It shares sparkle.mp3 with the title's
// list, so a play tap may sound that same file twice.
const std::vector<std::string> kToolBurstSounds = {"sparkle.mp3", "Sparkle68.mp3", "Sparkle72.mp3",
                                                   "Sparkle77.mp3"};
// Every random draw gives one half: u = v = 0.5, so a wobble swings to 3 degrees.
constexpr std::uint32_t kHalf = 0x80000000u;

// Used where a sound is picked at random and the test can only ask that it comes from the right
// list.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Effects played since `from` calls into the recording.
std::vector<std::string> effectsSince(GameHarness& game, std::size_t from) {
    std::vector<std::string> out;
    const auto& calls = game.audio().calls();
    // Volume changes sit in the same recording as the effects, so entries other than "play" are
    // skipped. Callers note calls().size() just before a tap and pass it as `from`, which leaves
    // out what sounded earlier.
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].what == "play") out.push_back(calls[i].file);
    return out;
}

// The harness member is built with default options, so the game is already launched when a test
// body begins, and each test gets its own. Tests that must set a global or the random draws before
// the screen is built use a local harness with launch off instead.
class MainScreenTest : public ::testing::Test {
protected:
    // Looks the screen up afresh on each call, so it follows the game's current screen. A test
    // that crosses a screen change should not count on it still finding the main screen.
    MainScreen* main() { return game.screenAs<MainScreen>(); }
    void waitUntilListening() { game.advance(kListensAfter); }
    GameHarness game;
};

// ---- what the screen shows ----

class MainScreenLayout : public ::testing::TestWithParam<harness::NamedWindow> {};

// Runs once per window. The launch is held back so that whichLevel can be given a stale 3 first;
// finding 0 afterwards shows that starting the game resets it, not that it merely happened to be
// 0.
TEST_P(MainScreenLayout, PlacesEverySpriteAndSqueezesTheLayer) {
    GameHarness::Options o = GameHarness::Options::in(GetParam().window);
    o.launch = false;
    GameHarness game(o);
    whichLevel = 3;
    game.launch();
    MainScreen* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(whichLevel, 0);
    EXPECT_EQ(main->xOffset, 130.0f);

    // The layer is squeezed along the longer design axis, about the screen's centre.
    if (GetParam().landscape) {
        EXPECT_FLOAT_EQ(main->scaleX(), 0.8f);
        EXPECT_FLOAT_EQ(main->scaleY(), 1.0f);
    } else {
        EXPECT_FLOAT_EQ(main->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(main->scaleY(), 0.8f);
    }
    const engine::Size design = game.controller().winSize();
    // This is the node's own position inside the layer, so the layer's squeeze does not show in
    // it. The drawn place is checked at the end of the test.
    EXPECT_EQ(main->background->position(), (engine::Vec2{design.width / 2, design.height / 2}));
    EXPECT_FLOAT_EQ(main->background->scaleX(), 1.27f);
    EXPECT_FLOAT_EQ(main->background->scaleY(), 1.0f);

    // Title and play start above the top edge; the title hangs by its top edge.
    EXPECT_EQ(main->titleSprite->position(), (engine::Vec2{60, 1996}));
    EXPECT_EQ(main->playButton->position(), (engine::Vec2{60, 1320}));
    EXPECT_EQ(main->titleSprite->anchorPoint(), (engine::Vec2{0.5f, 1.0f}));

    struct Placed {
        engine::Sprite* sprite;
        const char* picture;
        engine::Vec2 at;
        int z;
    };
    // The title and play rows hold the starting places above the screen, so this table must be
    // checked before the clock moves; one second later both stand elsewhere.
    const Placed placed[] = {
        {main->background, "MS_background.png", {design.width / 2, design.height / 2}, 0},
        {main->titleSprite, "Ms_title.png", {60, 1996}, 1},
        {main->playButton, "MS_play-button.png", {60, 1320}, 7},
        {main->moreAppsButton, "more-appss.png", {224, 124}, 5},
        {main->rateUsButton, "RateUs.png", {334, 124}, 5},
        {main->soundButton, "Sound-On.png", {443, 125}, 5},
        {main->character, "MS_Character.png", {899, 385}, 5},
        {main->eyeBlink, "MS_Eb.png", {378, 575}, 5},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.picture);
        ASSERT_NE(p.sprite, nullptr);
        // Looking a sprite up by its picture must give the same object as the screen's member,
        // which also shows the member carries that picture.
        EXPECT_EQ(game.sprite(p.picture), p.sprite);
        EXPECT_EQ(p.sprite->position(), p.at);
        EXPECT_EQ(p.sprite->localZOrder(), p.z);
        // The eyes hang on the character and not on the layer, so their place (378, 575) is
        // measured in the character's space and they move along with it.
        const engine::Node* parent =
            p.sprite == main->eyeBlink ? static_cast<engine::Node*>(main->character) : main;
        EXPECT_EQ(p.sprite->parent(), parent);
    }

    // After the elastic jumps both have landed.
    game.advance(1.0);
    EXPECT_EQ(main->titleSprite->position(), (engine::Vec2{318, 760}));
    EXPECT_EQ(main->playButton->position(), (engine::Vec2{313, 278}));

    // The character is drawn where the squeeze puts it.
    const engine::Vec2 drawn = GameHarness::onScreen(main->character);
    const engine::Vec2 c{design.width / 2, design.height / 2};
    // A squeeze about the centre keeps 0.8 of the distance from it, on one axis only. With the
    // centre at 512, x = 899 is drawn at 512 + 387 x 0.8 = 821.6 in landscape, and y = 385 at 512
    // - 127 x 0.8 = 410.4 in portrait.
    const engine::Vec2 expected = GetParam().landscape ? engine::Vec2{c.x + (899 - c.x) * 0.8f, 385}
                                                       : engine::Vec2{899, c.y + (385 - c.y) * 0.8f};
    EXPECT_NEAR(drawn.x, expected.x, 0.01);
    EXPECT_NEAR(drawn.y, expected.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(MainWindows, MainScreenLayout, ::testing::ValuesIn(harness::kWindows),
                         harness::windowName);

// The character stands wholly in the window, waving hand and broom too, in the windows a person
// plays in: wide, 4:3 and narrow (a window taller than wide, which the frame loop gives the game
// as a 4:3 frame in a letterbox); and still once the banner has squeezed the screen.
class MainScreenCharacter : public ::testing::TestWithParam<harness::NamedWindow> {};

// Compares the character's box as drawn on screen, with the layer's scale applied, against the
// design area. It is measured twice: at rest, and after the banner has changed the view.
TEST_P(MainScreenCharacter, IsNotCutByTheWindowsEdge) {
    GameHarness game(GameHarness::Options::in(GetParam().window));
    game.advance(1.0);
    auto* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    const engine::Size design = game.controller().winSize();
    const engine::Rect window{0, 0, design.width, design.height};
    // The comparison includes the borders: a box that just touches the window's edge still counts
    // as inside.
    auto inside = [&](const engine::Rect& box) {
        return box.minX() >= window.minX() && box.maxX() <= window.maxX() && box.minY() >= window.minY() &&
               box.maxY() <= window.maxY();
    };
    EXPECT_TRUE(inside(GameHarness::screenBox(main->character)));
    callScaleMyView(true);
    // The box is measured after 0.6 s, to give the change of scale time to run before it is
    // judged.
    game.advance(0.6);
    EXPECT_TRUE(inside(GameHarness::screenBox(main->character))) << "under the banner's squeeze";
}

// The character test reads only the window's size. The name goes into the test's name, and the
// flag is true for the narrow window too because its frame is 4:3.
constexpr harness::NamedWindow kPlayedWindows[] = {
    {"Wide", harness::kWide, true}, {"FourByThree", harness::kLandscape, true}, {"Narrow", {640, 480}, true}};
INSTANTIATE_TEST_SUITE_P(PlayedWindows, MainScreenCharacter, ::testing::ValuesIn(kPlayedWindows),
                         harness::windowName);

// ---- the loops ----

struct LoopCase {
    const char* name;
    // Picks which of the two sprites is measured; both loops run in each case, each on its own
    // clock.
    bool title;  // else the play button
    double at;   // seconds after the build
    float scaleX, scaleY, rotation;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in a failure;
// otherwise it would show the struct as raw bytes. The other case types below do the same.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
class MainScreenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(MainScreenLoops, PulseOnTheirOwnClock) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    // Must come before launch(), because the rests are drawn while the screen is being built. With
    // u = 0.5 both last 6.5 s, which makes the times in the table exact.
    engine::Random::setSequence({kHalf});  // the loops rest 5 + 3 * 0.5 s between rounds
    game.launch();
    MainScreen* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    game.advance(GetParam().at);
    const engine::Sprite* s = GetParam().title ? main->titleSprite : main->playButton;
    EXPECT_NEAR(s->scaleX(), GetParam().scaleX, 1e-3);
    EXPECT_NEAR(s->scaleY(), GetParam().scaleY, 1e-3);
    EXPECT_NEAR(s->rotation(), GetParam().rotation, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    MainRounds, MainScreenLoops,
    ::testing::Values(LoopCase{"PlayShrinks", false, 0.2, 0.9f, 0.9f, 0},
                      LoopCase{"PlayGrows", false, 0.4, 1.1f, 1.1f, 0},
                      LoopCase{"PlayTurnsLeft", false, 0.8, 1.0f, 1.0f, -10},
                      LoopCase{"PlayTurnsRight", false, 1.0, 1.0f, 1.0f, 10},
                      LoopCase{"PlayStraightens", false, 1.2, 1.0f, 1.0f, 0},
                      LoopCase{"PlayStillRestingAfterSixSeconds", false, 7.5, 1.0f, 1.0f, 0},
                      LoopCase{"PlayGrowsAgainInTheSecondRound", false, 8.1, 1.1f, 1.1f, 0},
                      LoopCase{"TitleGrows", true, 0.4, 1.2f, 1.2f, 0},
                      LoopCase{"TitleSettles", true, 0.6, 1.0f, 1.0f, 0},
                      LoopCase{"TitleWidens", true, 0.8, 1.2f, 1.1f, 0},
                      LoopCase{"TitleBackToSize", true, 1.0, 1.0f, 1.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainScreenTitle, JumpsTwiceAfterItsRest) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    engine::Random::setSequence({kHalf});
    game.launch();
    MainScreen* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    // One second of pulses, 6.5 s of rest, then a 1 s jump of two hops 80 high.
    game.advance(7.4);
    EXPECT_NEAR(main->titleSprite->position().y, 760, 0.01);
    game.advance(0.35);  // a quarter into the jump: the top of the first hop
    EXPECT_NEAR(main->titleSprite->position().y, 840, 0.5);
    // The hops go straight up: x stays where the title landed.
    EXPECT_NEAR(main->titleSprite->position().x, 318, 0.01);
    game.advance(0.25);  // half-way: down between the hops
    EXPECT_NEAR(main->titleSprite->position().y, 760, 0.5);
}

using menu_test::drawsWithWobbleAt;

struct WobbleCase {
    const char* name;
    const char* picture;
    // Counted from zero over the whole build. More apps takes draws 0 to 3, rate us 4 to 7, the
    // two rests 8 and 9, the sound switch 10 to 13 and the eyes 14. A new draw added to the build
    // shifts the ones after it, and these indices and kMainScreenDraws with them.
    std::size_t firstDraw;  // where its draws come in the build's order
    // Since u runs from 0 to 1, a half-swing lasts between base and base + spread: 1 to 2 s for
    // more apps, 0.2 to 1 s for the other two.
    double base, spread;    // seconds of a half-swing: base + spread x u
};
void PrintTo(const WobbleCase& c, std::ostream* os) { *os << c.name; }
class MainScreenWobbles : public ::testing::TestWithParam<WobbleCase> {};

// In the main screen's build: more apps (wobble A), rate us (B), the title's and the play
// button's rests, the sound switch (B), the eyes.
constexpr std::size_t kMainScreenDraws = 4 + 4 + 1 + 1 + 4 + 1;

TEST_P(MainScreenWobbles, EachHalfSwingHasItsOwnDrawsKeptForGood) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    // Set before launch() so that the build itself takes these draws. The sequence is as long as
    // the whole build's 15 draws, with the ones under test placed at the case's own offset.
    engine::Random::setSequence(drawsWithWobbleAt(GetParam().firstDraw, kMainScreenDraws));
    game.launch();
    // Any later draw would give a 1 degree swing: a wobble that drew again would show it.
    engine::Random::setSequence({0});
    const engine::Sprite* s = game.sprite(GetParam().picture);
    ASSERT_NE(s, nullptr);
    // Passes the shortest and the longest half-swing that the case's base and spread allow.
    menu_test::expectTheDrawnSwing(game, s, GetParam().base, GetParam().base + GetParam().spread);
}

INSTANTIATE_TEST_SUITE_P(MainButtons, MainScreenWobbles,
                         ::testing::Values(WobbleCase{"MoreApps", "more-appss.png", 0, 1.0, 1.0},
                                           WobbleCase{"RateUs", "RateUs.png", 4, 0.2, 0.8},
                                           WobbleCase{"Sound", "Sound-On.png", 10, 0.2, 0.8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainScreenEyes, BlinkForAQuarterSecondEveryFewSeconds) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    engine::Random::setSequence({kHalf});  // eyes stay open 2 + 2 * 0.5 s between blinks
    game.launch();
    MainScreen* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    // The screen opens with a blink: the picture is up at 0.1 s and gone by 1.0 s.
    game.advance(0.1);
    EXPECT_TRUE(GameHarness::isShown(main->eyeBlink));
    game.advance(0.9);
    EXPECT_FALSE(GameHarness::isShown(main->eyeBlink));
    game.advance(2.2);  // 3.2 s: still open
    EXPECT_FALSE(GameHarness::isShown(main->eyeBlink));
    game.advance(0.2);  // 3.4 s: the second blink (it began at 3.27 s)
    EXPECT_TRUE(GameHarness::isShown(main->eyeBlink));
    // At 3.6 s the second blink is over, so it lasted less than 0.33 s from its start at 3.27 s.
    game.advance(0.2);
    EXPECT_FALSE(GameHarness::isShown(main->eyeBlink));
}

// ---- input ----

TEST_F(MainScreenTest, IgnoresEverythingForTheFirstTwoSeconds) {
    // The clock stands 0.1 s short of the limit. Every kind of input the screen knows is then
    // tried at once, and the checks below cover each trace one could leave: effects, host calls,
    // the sound setting, quitting, the touch log and running actions.
    game.advance(1.9);
    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(main()->playButton);
    game.tapOn(main()->moreAppsButton);
    game.tapOn(main()->rateUsButton);
    game.tapOn(main()->soundButton);
    game.tapOn(main()->titleSprite);
    game.back();
    EXPECT_TRUE(effectsSince(game, callsBefore).empty());
    EXPECT_TRUE(game.host().calls().empty());
    EXPECT_EQ(Music, 1);
    EXPECT_FALSE(game.ended());
    EXPECT_TRUE(game.logLinesMatching("pos[").empty());
    EXPECT_EQ(main()->background->numberOfRunningActions(), 0);

    // The total is now 2.0 s. The same tap that was ignored before must work, which proves the
    // silence came from the waiting time and not from taps missing their buttons.
    game.advance(0.1);
    game.tapOn(main()->moreAppsButton);
    EXPECT_EQ(game.host().count("openURL"), 1);
}

TEST_F(MainScreenTest, BackKeyEndsTheGame) {
    waitUntilListening();
    // Another key goes first, to show that the game ends on the back key's code and not on just
    // any released key.
    game.controller().handleKeyReleased(engine::keycode::kBack + 1);
    EXPECT_FALSE(game.ended());
    game.back();
    EXPECT_TRUE(game.ended());
}

TEST_F(MainScreenTest, BackKeyIsIgnoredWhileTheSwitchToLevelsIsPending) {
    waitUntilListening();
    game.tapOn(main()->playButton);
    // The tap on play has switched event delivery off, which alone could explain this result. That
    // is why the key is tried again below with delivery on.
    game.back();
    EXPECT_FALSE(game.ended());
    // Even with delivery switched back on, the pending switch keeps the key from quitting.
    game.controller().eventDispatcher().setEnabled(true);
    game.back();
    EXPECT_FALSE(game.ended());
    // Long enough for the whole switch: the fade begins about half a second after the tap and
    // lasts 1 s. The levels then open as usual, so the ignored keys have not disturbed it.
    game.advance(1.6);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr);
    EXPECT_FALSE(game.ended());
}

TEST_F(MainScreenTest, PlaySparklesThenFadesToTheLevelSelection) {
    waitUntilListening();
    const std::size_t callsBefore = game.audio().calls().size();
    MainScreen* screen = main();
    // Read before the tap, so that the burst is compared with the place where the button stood
    // when it was pressed.
    const engine::Vec2 playAt = screen->playButton->position();
    game.tapOn(screen->playButton);

    const auto played = effectsSince(game, callsBefore);
    // The order is fixed: the plain sparkle first, then one sound drawn from the burst's list.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "sparkle.mp3");
    EXPECT_TRUE(contains(kToolBurstSounds, played[1])) << played[1];
    const engine::ParticleSystem* burst = nullptr;
    // The burst is a direct child of the layer, so the children are searched by type. Were there
    // several particle systems, the last one would be kept.
    for (const auto& child : screen->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->file(), "ToolCompleteParticle.plist");
    EXPECT_EQ(burst->position(), playAt);
    EXPECT_EQ(burst->localZOrder(), 1000);
    EXPECT_FALSE(game.controller().eventDispatcher().isEnabled());

    // Nothing else answers while the switch is pending, even with the dispatcher forced on.
    game.advance(0.3);
    game.tapOn(screen->moreAppsButton);
    EXPECT_EQ(game.host().count("openURL"), 0);
    // 0.45 s after the tap the same screen is still up; 0.1 s later, at 0.55 s, the fade must be
    // running. The switch is thus held to a window of a tenth of a second around the half second.
    game.advance(0.15);
    EXPECT_FALSE(game.isFading());
    EXPECT_EQ(game.screenAs<MainScreen>(), screen);
    game.advance(0.1);
    ASSERT_TRUE(game.isFading());
    auto* fade = dynamic_cast<engine::TransitionFade*>(game.scene());
    EXPECT_DOUBLE_EQ(fade->duration(), 1.0);
    game.advance(1.0);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr);
    // The tap switched delivery off, and it must be on again once the levels are up, or the new
    // screen would receive no input.
    EXPECT_TRUE(game.controller().eventDispatcher().isEnabled());
}

struct HostButtonCase {
    const char* name;
    const char* picture;
    const char* method;
    // The call that must stay at zero, so that two buttons with their actions swapped would be
    // caught.
    const char* otherMethod;
};
void PrintTo(const HostButtonCase& c, std::ostream* os) { *os << c.name; }
class MainScreenHostButtons : public ::testing::TestWithParam<HostButtonCase> {};

TEST_P(MainScreenHostButtons, ClickPulseAndHandOverToTheHost) {
    GameHarness game;
    game.advance(kListensAfter);
    const engine::Sprite* button = game.sprite(GetParam().picture);
    ASSERT_NE(button, nullptr);
    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(button);
    // Compares the whole list, so a second effect on the same tap fails the test as surely as a
    // missing click.
    EXPECT_EQ(effectsSince(game, callsBefore), std::vector<std::string>{"TapButton63.mp3"});
    EXPECT_EQ(game.host().count(GetParam().method), 1);
    EXPECT_EQ(game.host().count(GetParam().otherMethod), 0);
    // Near the top of the pulse, at 1.1 times the size.
    game.advance(0.18);
    EXPECT_NEAR(button->scale(), 1.1f, 0.01);

    // Input stays off for half a second.
    game.advance(0.1);
    // 0.28 s after the first tap the button is still busy, so the host's count stays at 1. After
    // another 0.3 s, at 0.58 s, it is back at its own size and takes the next tap.
    game.tapOn(button);
    EXPECT_EQ(game.host().count(GetParam().method), 1);
    game.advance(0.3);
    EXPECT_NEAR(button->scale(), 1.0f, 1e-4);
    game.tapOn(button);
    EXPECT_EQ(game.host().count(GetParam().method), 2);
}

INSTANTIATE_TEST_SUITE_P(MainButtons, MainScreenHostButtons,
                         ::testing::Values(HostButtonCase{"MoreApps", "more-appss.png", "openURL",
                                                          "openRateUs"},
                                           HostButtonCase{"RateUs", "RateUs.png", "openRateUs", "openURL"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the sound switch ----

TEST_F(MainScreenTest, TurningTheSoundOffSilencesOnlyTheMusic) {
    // The music starts at 0.8 and not at 1, which is also the value it gets back when the sound is
    // switched on.
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.8f);
    waitUntilListening();
    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(main()->soundButton);
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(main()->soundButton->picture(), "Sound-OFF.png");
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
    // Switching off during play leaves the effects' volume alone. A screen built with the sound
    // off differs: MainScreenSoundOn expects its effects at 0.
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    EXPECT_TRUE(effectsSince(game, callsBefore).empty());  // no click on the way off

    // Effects still play: the title's sparkle is heard.
    game.advance(0.6);
    const std::size_t beforeTitle = game.audio().calls().size();
    game.tapOn(main()->titleSprite);
    const auto played = effectsSince(game, beforeTitle);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(contains(kTitleSounds, played[0]));
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
}

TEST_F(MainScreenTest, TwoTapsWithinHalfASecondToggleOnce) {
    waitUntilListening();
    engine::Sprite* button = main()->soundButton;
    const double tapped = game.now();  // the tap comes before the next frame
    game.tapOn(button);
    // Opacity doubles as the busy mark: 254 while the button rests after a tap, 255 when it is
    // ready. The difference cannot be seen by eye, but changing a button's opacity for looks would
    // upset it.
    EXPECT_EQ(button->opacity(), 254);
    float biggest = 0;
    // The largest scale over all frames is kept, because the frame on which the pulse peaks need
    // not fall on a round time.
    while (game.now() - tapped < 0.3) {
        game.frame();
        biggest = std::max(biggest, button->scale());
    }
    EXPECT_NEAR(biggest, 1.1f, 0.02) << "the switch pulses as it is pressed";
    // About 0.3 s after the first tap. Had this one counted, Music would be back at 1 and the
    // picture at Sound-On.png.
    game.tapOn(button);
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(button->picture(), "Sound-OFF.png");

    // Busy for the whole half second, ready right after it.
    while (game.now() - tapped < 0.5 - 1e-9) {
        EXPECT_EQ(button->opacity(), 254) << "at " << game.now() - tapped << " s";
        game.frame();
    }
    EXPECT_EQ(button->opacity(), 255);
    game.tapOn(main()->soundButton);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(main()->soundButton->picture(), "Sound-On.png");
}

struct SoundOnCase {
    const char* name;
    bool builtSilent;  // the screen was built with the sound off (effects muted too)
};
void PrintTo(const SoundOnCase& c, std::ostream* os) { *os << c.name; }
class MainScreenSoundOn : public ::testing::TestWithParam<SoundOnCase> {};

TEST_P(MainScreenSoundOn, ClicksBeforeTheVolumesComeBack) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    // Set before launch(), since the screen takes its picture and its volumes from this value as
    // it is built.
    if (GetParam().builtSilent) Music = 0;
    game.launch();
    MainScreen* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    game.advance(kListensAfter);
    if (GetParam().builtSilent) {
        EXPECT_EQ(main->soundButton->picture(), "Sound-OFF.png");
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);
    } else {
        game.tapOn(main->soundButton);
        // Waits out the switch's half second of rest; otherwise the tap under test would be
        // ignored.
        game.advance(0.6);
    }
    ASSERT_EQ(Music, 0);

    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(main->soundButton);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(main->soundButton->picture(), "Sound-On.png");
    std::vector<std::string> order;
    const auto& calls = game.audio().calls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i) {
        const auto& c = calls[i];
        // Effects and volume changes go into one list, so their order relative to each other can
        // be checked. std::to_string writes six decimals, hence 0.800000 below.
        order.push_back(c.what == "play" ? c.what + " " + c.file : c.what + " " + std::to_string(c.value));
    }
    // Both cases expect the same three calls: the click, then the music's volume, then the
    // effects'. The last is sent even when the sound was switched off on this screen and the
    // effects were at 1 all along.
    EXPECT_EQ(order, (std::vector<std::string>{"play TapButton63.mp3", "musicVolume 0.800000",
                                               "effectsVolume 1.000000"}));
}

INSTANTIATE_TEST_SUITE_P(MainStarts, MainScreenSoundOn,
                         ::testing::Values(SoundOnCase{"SwitchedOffHere", false},
                                           SoundOnCase{"BuiltSilent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForegroundCase {
    const char* name;
    bool soundOff;
    // With the sound on, the music comes back at 1.0 and not at the 0.8 it had at launch, so one
    // number serves for both.
    float volume;  // music and effects alike after coming back
};
void PrintTo(const ForegroundCase& c, std::ostream* os) { *os << c.name; }
class MainScreenForeground : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(MainScreenForeground, ComingBackRestoresFullVolumeOnlyWithTheSoundOn) {
    GameHarness game;
    ASSERT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.8f);
    game.advance(kListensAfter);
    // This tap silences only the music. After the trip to the background the effects are at 0 as
    // well, since coming back with the sound off restores neither.
    if (GetParam().soundOff) game.tapOn(game.screenAs<MainScreen>()->soundButton);
    game.enterBackground();
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);
    game.enterForeground();
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), GetParam().volume);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), GetParam().volume);
}

INSTANTIATE_TEST_SUITE_P(MainSound, MainScreenForeground,
                         ::testing::Values(ForegroundCase{"On", false, 1.0f},
                                           ForegroundCase{"Off", true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the title ----

TEST_F(MainScreenTest, TheTitlesSparkleIsDrawnFromFourWithEqualChance) {
    waitUntilListening();
    // Eight consecutive draws go through the four sounds twice, so draw 5 must give entry 1. This
    // pins the choice to draw % 4, which gives each sound an equal share.
    for (std::uint32_t draw = 0; draw < 8; ++draw) {
        SCOPED_TRACE(draw);
        const std::size_t callsBefore = game.audio().calls().size();
        engine::Random::setSequence({draw});
        game.tapOn(main()->titleSprite);
        // The fixed draw is taken away straight after the tap, so that it serves the choice of the
        // sound and not the loops that run on while the clock advances.
        engine::Random::setSequence({});
        EXPECT_EQ(effectsSince(game, callsBefore), std::vector<std::string>{kTitleSounds[draw % 4]});
        // Just over the title's two seconds of rest; with less, the next tap would be ignored and
        // its list of effects empty.
        game.advance(2.1);
    }
}

TEST_F(MainScreenTest, TitleTapPlaysOneSparkleAndRestsTwoSeconds) {
    waitUntilListening();
    std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(main()->titleSprite);
    auto played = effectsSince(game, callsBefore);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(contains(kTitleSounds, played[0])) << played[0];
    EXPECT_EQ(main()->titleSprite->opacity(), 254);

    game.advance(1.0);
    callsBefore = game.audio().calls().size();
    // One second in, the title is still resting and the tap is swallowed. It does not start the
    // rest anew: the title is ready two seconds after the first tap, not after this one.
    game.tapOn(main()->titleSprite);
    EXPECT_TRUE(effectsSince(game, callsBefore).empty());

    game.advance(1.0);  // two seconds since the first tap
    EXPECT_EQ(main()->titleSprite->opacity(), 255);
    EXPECT_NEAR(main()->titleSprite->scale(), 1.0f, 1e-3);
    callsBefore = game.audio().calls().size();
    game.tapOn(main()->titleSprite);
    EXPECT_EQ(effectsSince(game, callsBefore).size(), 1u);
}

// ---- the touch-ended line ----

struct TouchLogCase {
    const char* name;
    engine::Size window;
    // Must miss the buttons and the title, or a reaction would mix with what is being tested.
    engine::Vec2 touch;  // a spot where nothing reacts
    const char* first;
    const char* second;
};
void PrintTo(const TouchLogCase& c, std::ostream* os) { *os << c.name; }
class MainScreenTouchLog : public ::testing::TestWithParam<TouchLogCase> {};

// A finished tap and a cancelled touch both count as a touch end, so each writes one line. The
// number in the brackets runs on from one to the next, and posIndex holds the next free one, here
// 2.
TEST_P(MainScreenTouchLog, LogsEachTouchEndInTheLayersOwnSpace) {
    GameHarness game(GameHarness::Options::in(GetParam().window));
    game.advance(kListensAfter);
    game.tap(GetParam().touch);
    game.touchDown(GetParam().touch);
    game.touchCancel(GetParam().touch);
    EXPECT_EQ(game.logLinesMatching("pos["), (std::vector<std::string>{GetParam().first, GetParam().second}));
    EXPECT_EQ(game.screenAs<MainScreen>()->posIndex, 2);
}

// The logged point undoes the squeeze about the centre at 512: in the wide window x = 512 + (700 -
// 512) / 0.8 = 747, in portrait y = 512 + (300 - 512) / 0.8 = 247. The other axis is not squeezed
// and keeps its value.
INSTANTIATE_TEST_SUITE_P(MainWindows, MainScreenTouchLog,
                         ::testing::Values(TouchLogCase{"Wide",
                                                        harness::kWide,
                                                        {700, 500},
                                                        "pos[0]=Vec2(747.00,500.00);",
                                                        "pos[1]=Vec2(747.00,500.00);"},
                                           TouchLogCase{"Portrait",
                                                        harness::kPortrait,
                                                        {600, 300},
                                                        "pos[0]=Vec2(600.00,247.00);",
                                                        "pos[1]=Vec2(600.00,247.00);"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
