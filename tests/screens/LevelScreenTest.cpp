// The level selection as a child meets it: the card on show, paging, locks and badges, the
// curtain on the way back from a room, opening a room, and the ways home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/screens/WobbleChecks.h"
#include "tests/support/Windows.h"

using harness::GameHarness;

namespace {
// Seconds before a screen answers touches and keys. The tests wait this long after the screen's
// first frame, so the quiet time is over when they go on.
constexpr double kListensAfter = 2.0;
// Length of a button's press pulse. Taps on the previous button are ignored until it has run out,
// so loops that page backwards have to wait this long.
constexpr double kPulseSeconds = 0.4;
// Time enough for a card that has just been paged to to spring from nothing to full size.
constexpr double kSpringSeconds = 1.0;
// The burst plays one of these four. Which one is not fixed, so the test accepts any of them but
// exactly one.
const std::vector<std::string> kToolBurstSounds = {"sparkle.mp3", "Sparkle68.mp3", "Sparkle72.mp3",
                                                   "Sparkle77.mp3"};

// Files played from call number `from` on, in order. Callers note calls().size() before an action
// and pass it here, so earlier sounds don't count; calls of other kinds, such as "stopAll", are
// skipped.
std::vector<std::string> effectsSince(GameHarness& game, std::size_t from) {
    std::vector<std::string> out;
    const auto& calls = game.audio().calls();
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].what == "play") out.push_back(calls[i].file);
    return out;
}

// Counts with the same kind of mark as effectsSince(); each comparison adds 0 or 1.
int stopAllsSince(GameHarness& game, std::size_t from) {
    int n = 0;
    const auto& calls = game.audio().calls();
    for (std::size_t i = from; i < calls.size(); ++i) n += calls[i].what == "stopAll";
    return n;
}

// The level selection as the rooms bring the child back to it: built with `level` in whichLevel.
LevelScreen* buildLevelScreen(GameHarness& game, int level) {
    // whichLevel has to be set first, because the screen picks its card from it while it is built:
    // 0 means no room to come back from, 1 to 5 a room. The frame afterwards lets the new scene
    // take over before it is looked up. The result is a plain pointer and does not keep the screen
    // alive.
    whichLevel = level;
    game.controller().replaceScene(LevelScreen::createScene());
    game.frame();
    return game.screenAs<LevelScreen>();
}

// Index of the one card at full size, or -1.
int cardOnShow(const LevelScreen* screen) {
    int shown = -1;
    for (std::size_t i = 0; i < screen->levelCards.size(); ++i) {
        const float s = screen->levelCards[i]->scale();
        // Any scale above zero counts, so a card still springing up is found as well. A second
        // visible card gives -2, which no test expects, so two cards at once fail the comparison.
        if (s > 0) {
            if (shown != -1) return -2;
            shown = static_cast<int>(i);
        }
    }
    return shown;
}

// ---- from the main screen ----

class LevelScreenFromMain : public ::testing::TestWithParam<harness::NamedWindow> {};

TEST_P(LevelScreenFromMain, ShowsTheFirstCardWithoutACurtain) {
    // Goes in through the real play button instead of buildLevelScreen(), so what is checked is
    // the path of a child who has not been in a room yet.
    GameHarness game(GameHarness::Options::in(GetParam().window));
    game.advance(kListensAfter);
    game.tapOn(game.screenAs<MainScreen>()->playButton);
    // Covers the fade from the main screen, so that the level selection is the current screen when
    // it is looked up.
    game.advance(1.6);
    LevelScreen* screen = game.screenAs<LevelScreen>();
    ASSERT_NE(screen, nullptr);

    EXPECT_EQ(screen->shownIndex, 0);
    EXPECT_EQ(cardOnShow(screen), 0);
    EXPECT_FLOAT_EQ(screen->levelCards[0]->scale(), 1.0f);
    EXPECT_TRUE(GameHarness::isShown(screen->levelCards[0].get()));
    for (std::size_t i = 1; i < 5; ++i) EXPECT_FALSE(GameHarness::isShown(screen->levelCards[i].get())) << i;
    // 150 is the dimmed look of a button with nowhere to go. On the first card that is previous,
    // which uses a mirrored picture.
    EXPECT_EQ(screen->previousButton->opacity(), 150);
    EXPECT_TRUE(screen->previousButton->isFlippedX());
    EXPECT_EQ(screen->nextButton->opacity(), 255);
    EXPECT_FALSE(GameHarness::isShown(screen->loadingCurtain));
    // The "next" line is logged when the screen opens on a room's card, so its absence confirms
    // that no return was taken for granted.
    EXPECT_TRUE(game.logLinesMatching("next").empty());

    const engine::Size d = game.controller().winSize();
    EXPECT_FLOAT_EQ(screen->xOffset, 130.0f);
    // The wide layout pushes the buttons 130 outwards, and the layer's 0.8 scale draws them in
    // again. In a window 1024 wide, scaled about its middle, next sits at 1024 - 60 + 130 = 1094
    // and shows at 512 + 582 * 0.8 = 977.6, inside the right edge.
    EXPECT_EQ(screen->nextButton->position(), (engine::Vec2{d.width - 60 + 130, d.height / 2}));
    EXPECT_EQ(screen->previousButton->position(), (engine::Vec2{60 - 130, d.height / 2}));
    EXPECT_EQ(screen->homeButton->position(), (engine::Vec2{70 - 130, d.height - 70}));
    EXPECT_EQ(screen->background->position(), (engine::Vec2{d.width / 2, d.height / 2}));
    EXPECT_FLOAT_EQ(screen->background->scaleX(), 1.27f);
    EXPECT_EQ(screen->loadingCurtain->localZOrder(), 15);
    // Just one axis is squeezed: the horizontal one in a landscape window, the vertical one
    // otherwise. The other stays at 1.
    EXPECT_FLOAT_EQ(GetParam().landscape ? screen->scaleX() : screen->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(GetParam().landscape ? screen->scaleY() : screen->scaleX(), 1.0f);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& card = screen->levelCards[i];
        EXPECT_EQ(card->picture(), "Level" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(card->position(), (engine::Vec2{d.width / 2, d.height / 2}));
        EXPECT_EQ(card->parent(), screen);
        const auto& badge = screen->lockBadges[i];
        EXPECT_EQ(badge->picture(), "video ads.png");
        EXPECT_EQ(badge->parent(), card.get());
        // The badge is a child of its card, so its position is in the card's own space: the middle
        // of the card's picture, not of the window.
        EXPECT_EQ(badge->position(),
                  (engine::Vec2{card->contentSize().width / 2, card->contentSize().height / 2}));
    }
}

INSTANTIATE_TEST_SUITE_P(LevelWindows, LevelScreenFromMain, ::testing::ValuesIn(harness::kWindows),
                         harness::windowName);

// ---- locks ----

struct LockCase {
    const char* name;
    // The key numbers are not card indices: VideoLock_1 belongs to card 1, VideoLock_2 to card 3
    // and VideoLock_3 to card 4. Cards 0 and 2 are open in every case.
    std::vector<const char*> unlockedKeys;  // stored true before launch
    std::vector<int> lockedCards;
};
// Makes googletest name the case in a failure message instead of printing the struct's bytes. The
// other case types here do the same.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelScreenLocks, DimLockedCardsAndShowTheirBadges) {
    GameHarness::Options o;
    // The launch is held back so that the keys are in the store before the game starts, as they
    // would be on a device where rooms were opened earlier.
    o.launch = false;
    GameHarness game(o);
    for (const char* key : GetParam().unlockedKeys) game.store().setBool(key, true);
    game.launch();
    LevelScreen* screen = buildLevelScreen(game, 0);
    ASSERT_NE(screen, nullptr);
    const auto& locked = GetParam().lockedCards;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool isLocked = std::find(locked.begin(), locked.end(), i) != locked.end();
        const auto idx = static_cast<std::size_t>(i);
        // The two opacities go opposite ways: a locked card is dimmed to 150 under a full badge,
        // and an open card is at 255 with its badge invisible.
        EXPECT_EQ(screen->levelCards[idx]->opacity(), isLocked ? 150 : 255);
        EXPECT_EQ(screen->lockBadges[idx]->opacity(), isLocked ? 255 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LevelStores, LevelScreenLocks,
    ::testing::Values(LockCase{"FreshInstall", {}, {1, 3, 4}},
                      LockCase{"KitchenOpenedBefore", {"VideoLock_2"}, {1, 4}},
                      LockCase{"BedRoomAndStudyOpenedBefore", {"VideoLock_1", "VideoLock_3"}, {3}},
                      LockCase{"AllOpenedBefore", {"VideoLock_1", "VideoLock_2", "VideoLock_3"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What counts is the key's value, not its presence. A plain TEST can share the suite name because
// the parameterised one is registered as LevelStores/LevelScreenLocks.
TEST(LevelScreenLocks, AFalseKeyStillLocks) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    game.store().setBool("VideoLock_2", false);
    game.launch();
    LevelScreen* screen = buildLevelScreen(game, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelCards[3]->opacity(), 150);
    EXPECT_EQ(screen->lockBadges[3]->opacity(), 255);
}

// ---- coming back from a room ----

struct ReturnCase {
    const char* name;
    // Counted from 1, as whichLevel is, while cards are counted from 0: level 3 shows card 2 and
    // logs "next2".
    int level;
    int previousOpacity, nextOpacity;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(LevelScreenReturn, ShowsThatRoomsCardBehindTheCurtain) {
    GameHarness game;
    LevelScreen* screen = buildLevelScreen(game, GetParam().level);
    ASSERT_NE(screen, nullptr);
    const int index = GetParam().level - 1;
    EXPECT_EQ(screen->shownIndex, index);
    EXPECT_EQ(cardOnShow(screen), index);
    EXPECT_FLOAT_EQ(screen->levelCards[static_cast<std::size_t>(index)]->scale(), 1.0f);
    // Comparing the whole list also proves that the line was written just once.
    EXPECT_EQ(game.logLinesMatching("next"), std::vector<std::string>{"next" + std::to_string(index)});
    EXPECT_EQ(screen->previousButton->opacity(), GetParam().previousOpacity);
    EXPECT_EQ(screen->nextButton->opacity(), GetParam().nextOpacity);

    // The curtain covers the card, drawn above everything, and plays its four frames.
    engine::Sprite* curtain = screen->loadingCurtain;
    EXPECT_TRUE(GameHarness::isShown(curtain));
    EXPECT_FLOAT_EQ(curtain->scale(), 1.0f);
    // Nodes drawn later cover earlier ones, so the last entry is the one on top.
    const auto order = game.controller().drawOrder();
    EXPECT_EQ(order.back(), curtain);
    struct Frame {
        double at;
        const char* picture;
    };
    // Times on the game's clock. The picture is still the first at 0.8 s, then a new one has come
    // by each 0.2 s mark up to 1.4 s. The sample at 2.0 s shows that the fourth stays on while the
    // curtain is already shrinking.
    const Frame frames[] = {{0.6, "Loading_Bg1.png"}, {0.8, "Loading_Bg1.png"}, {1.0, "Loading_Bg2.png"},
                            {1.2, "Loading_Bg3.png"}, {1.4, "Loading_Bg4.png"}, {2.0, "Loading_Bg4.png"}};
    for (const Frame& f : frames) {
        // Advances by the gap to the next mark instead of a fixed step, so the rounding to whole
        // frames doesn't add up over the six samples.
        game.advance(f.at - game.now());
        EXPECT_EQ(curtain->picture(), f.picture) << f.at;
    }
    // This is the state at 2.0 s: partly shrunk, neither full size nor gone. The next 0.6 s finish
    // it.
    EXPECT_GT(curtain->scale(), 0.0f);
    EXPECT_LT(curtain->scale(), 1.0f);
    game.advance(0.6);
    EXPECT_FALSE(GameHarness::isShown(curtain));
    EXPECT_TRUE(GameHarness::isShown(screen->levelCards[static_cast<std::size_t>(index)].get()));
}

// Only the two end cards have a dimmed button: previous on card 0 and next on card 4.
INSTANTIATE_TEST_SUITE_P(LevelRooms, LevelScreenReturn,
                         ::testing::Values(ReturnCase{"Bathroom", 1, 150, 255},
                                           ReturnCase{"BedRoom", 2, 255, 255},
                                           ReturnCase{"FoodTable", 3, 255, 255},
                                           ReturnCase{"Kitchen", 4, 255, 255},
                                           ReturnCase{"StudyRoom", 5, 255, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelScreenReturn, ANumberWithoutACardFallsBackToTheFirst) {
    GameHarness game;
    // The log already has entries from the launch, so counting starts from here.
    const std::size_t logStart = engine::logsink::entries().size();
    LevelScreen* screen = buildLevelScreen(game, 9);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownIndex, 0);
    EXPECT_EQ(cardOnShow(screen), 0);
    int errors = 0;
    const auto& entries = engine::logsink::entries();
    // An entry counts when it went to the platform's log, is an error and names the number.
    // Exactly one is expected, so neither silence nor a repeated message passes.
    for (std::size_t i = logStart; i < entries.size(); ++i)
        errors += entries[i].platform && entries[i].priority == engine::LogPriority::Error &&
                  entries[i].text.find("no card for room 9") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

// ---- input ----

class LevelScreenTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp() makes googletest skip the test body, so the tests can use
    // `screen` without checking it again.
    void SetUp() override {
        screen = buildLevelScreen(game, 0);
        ASSERT_NE(screen, nullptr);
        game.advance(kListensAfter);
    }
    GameHarness game;
    LevelScreen* screen = nullptr;
};

// Tries paging, a card, the home button and the back key during the quiet time and looks for any
// trace: a sound, a fade, another card or a changed whichLevel.
TEST(LevelScreenInput, IgnoresEverythingForTheFirstTwoSeconds) {
    GameHarness game;
    LevelScreen* fresh = buildLevelScreen(game, 0);
    ASSERT_NE(fresh, nullptr);
    game.advance(1.9);
    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(fresh->nextButton);
    game.tapOn(fresh->levelCards[0].get());
    game.tapOn(fresh->homeButton);
    game.back();
    game.advance(0.05);
    EXPECT_TRUE(effectsSince(game, callsBefore).empty());
    EXPECT_FALSE(game.isFading());
    EXPECT_EQ(fresh->shownIndex, 0);
    EXPECT_EQ(whichLevel, 0);

    // The same tap works a moment later, so the earlier silence came from the quiet time and not
    // from taps that missed.
    game.tapOn(fresh->nextButton);
    EXPECT_EQ(fresh->shownIndex, 1);
}

TEST_F(LevelScreenTest, PagingFourTimesReachesTheLastCardAndStops) {
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const std::size_t callsBefore = game.audio().calls().size();
        game.tapOn(screen->nextButton);
        EXPECT_EQ(effectsSince(game, callsBefore), std::vector<std::string>{"buttonup.mp3"});
        EXPECT_EQ(screen->shownIndex, i);
        EXPECT_EQ(cardOnShow(screen), i);
        // Read right after the tap, when the card has only begun to grow; a card that appeared at
        // full size would fail here.
        EXPECT_LT(screen->levelCards[static_cast<std::size_t>(i)]->scale(), 0.5f);  // springs up from nothing
        EXPECT_EQ(screen->previousButton->opacity(), 255);
        EXPECT_EQ(screen->nextButton->opacity(), i == 4 ? 150 : 255);
        game.advance(kSpringSeconds);
        EXPECT_FLOAT_EQ(screen->levelCards[static_cast<std::size_t>(i)]->scale(), 1.0f);
    }
    const std::size_t callsBefore = game.audio().calls().size();
    // With no card left, the tap gives no click, no new index and no fresh spring: the card stays
    // at full size.
    game.tapOn(screen->nextButton);
    EXPECT_TRUE(effectsSince(game, callsBefore).empty());
    EXPECT_EQ(screen->shownIndex, 4);
    EXPECT_FLOAT_EQ(screen->levelCards[4]->scale(), 1.0f);
    // The one action is the button's endless wobble. A press that had been accepted would have
    // added its pulse and made it two.
    EXPECT_EQ(screen->nextButton->numberOfRunningActions(), 1);

    // And back down to the first, where previous gives up.
    for (int i = 3; i >= 0; --i) {
        // The wait after each tap is needed here, since previous drops taps while it is still
        // pulsing.
        game.tapOn(screen->previousButton);
        game.advance(kPulseSeconds);
        EXPECT_EQ(screen->shownIndex, i);
    }
    EXPECT_EQ(screen->previousButton->opacity(), 150);
    EXPECT_EQ(screen->nextButton->opacity(), 255);
    game.tapOn(screen->previousButton);
    EXPECT_EQ(screen->shownIndex, 0);
}

// The two buttons differ under a double tap. Next takes both: from 0 to 2 with two clicks.
// Previous takes the first only: from 3 to 2 with one click.
struct QuickTapCase {
    const char* name;
    bool previous;
    int startIndex;
    int indexAfterTwoTaps;
    int clicks;
};
void PrintTo(const QuickTapCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenQuickTaps : public ::testing::TestWithParam<QuickTapCase> {};

TEST_P(LevelScreenQuickTaps, APulsingPreviousIgnoresTheTapANextDoesNot) {
    GameHarness game;
    LevelScreen* screen = buildLevelScreen(game, 0);
    ASSERT_NE(screen, nullptr);
    game.advance(kListensAfter);
    // The start card is reached through next for either button. The wait lets the last pulse end,
    // so that the wobble alone is running when the double tap begins.
    for (int i = 0; i < GetParam().startIndex; ++i) {
        game.tapOn(screen->nextButton);
        game.advance(kPulseSeconds);
    }
    ASSERT_EQ(screen->shownIndex, GetParam().startIndex);
    engine::Sprite* button = GetParam().previous ? screen->previousButton : screen->nextButton;
    ASSERT_EQ(button->numberOfRunningActions(), 1);

    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(button);
    game.tapOn(button);  // the press pulse lasts 0.4 s: still running
    EXPECT_EQ(screen->shownIndex, GetParam().indexAfterTwoTaps);
    EXPECT_EQ(effectsSince(game, callsBefore).size(), static_cast<std::size_t>(GetParam().clicks));
    // Holds for next too, although both of its presses were accepted: pulses replace one another
    // instead of piling up.
    EXPECT_EQ(button->numberOfRunningActions(), 2);  // the wobble and a single pulse
    game.advance(kPulseSeconds);
    // A pulse cut short by the next one must not leave the button slightly larger or smaller.
    EXPECT_NEAR(button->scale(), 1.0f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(LevelButtons, LevelScreenQuickTaps,
                         ::testing::Values(QuickTapCase{"Next", false, 0, 2, 2},
                                           QuickTapCase{"Previous", true, 3, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways lead home but not alike: the button clicks and fades for 1 s, the back key is silent
// and fades for 0.5 s.
struct HomeCase {
    const char* name;
    bool backKey;
    double fade;
    std::vector<std::string> sounds;
};
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(LevelScreenHome, LeadsBackToTheMainScreen) {
    GameHarness game;
    // Starts from level 2 so that the check for whichLevel being 0 at the end proves a reset; from
    // 0 it would pass without one.
    LevelScreen* screen = buildLevelScreen(game, 2);
    ASSERT_NE(screen, nullptr);
    game.advance(kListensAfter);
    game.controller().handleKeyReleased(engine::keycode::kBack + 1);  // other keys do nothing
    // Gives a fade the chance to start before its absence is checked.
    game.frame();
    EXPECT_FALSE(game.isFading());

    const std::size_t callsBefore = game.audio().calls().size();
    if (GetParam().backKey)
        game.back();
    else
        game.tapOn(screen->homeButton);
    game.frame();
    EXPECT_EQ(effectsSince(game, callsBefore), GetParam().sounds);
    // While a change of screen runs, the current scene is the transition itself, which is where
    // its duration can be read.
    auto* fade = dynamic_cast<engine::TransitionFade*>(game.scene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), GetParam().fade);
    game.advance(GetParam().fade + 0.05);
    EXPECT_NE(game.screenAs<MainScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 0);
    // The back key on this screen goes one step up; it must not close the game.
    EXPECT_FALSE(game.ended());
}

INSTANTIATE_TEST_SUITE_P(LevelWays, LevelScreenHome,
                         ::testing::Values(HomeCase{"HomeButton", false, 1.0, {"buttonup.mp3"}},
                                           HomeCase{"BackKey", true, 0.5, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- opening a room ----

struct RoomCase {
    // The room catalogue tests have a RoomCase of their own. Both are in unnamed namespaces, so
    // they don't clash when linked into one program.
    const char* name;
    int card;
    const char* lockKey;  // null: always open
    bool (*isRoom)(engine::Node*);
};
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenOpensRoom : public ::testing::TestWithParam<RoomCase> {};

// Follows one tap on a card through to the room: the number and the burst at once, about half a
// second with input off, then the fade, with a video request and a stored key if the card was
// locked.
TEST_P(LevelScreenOpensRoom, SparklesThenOpensTheRoomAskingForAVideoOnlyWhenLocked) {
    GameHarness game;
    LevelScreen* screen = buildLevelScreen(game, 0);
    ASSERT_NE(screen, nullptr);
    game.advance(kListensAfter);
    // No wait between these taps is needed, because next accepts a tap while it is still pulsing.
    for (int i = 0; i < GetParam().card; ++i) game.tapOn(screen->nextButton);
    ASSERT_EQ(screen->shownIndex, GetParam().card);
    // Lets the card reach full size before it is tapped.
    game.advance(kSpringSeconds);
    const auto card = static_cast<std::size_t>(GetParam().card);

    const std::size_t callsBefore = game.audio().calls().size();
    game.tapOn(screen->levelCards[card].get());
    // Set at the tap, before the room opens, and counted from 1: card 3 gives 4.
    EXPECT_EQ(whichLevel, GetParam().card + 1);
    const auto played = effectsSince(game, callsBefore);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(std::find(kToolBurstSounds.begin(), kToolBurstSounds.end(), played[0]), kToolBurstSounds.end());
    const engine::ParticleSystem* burst = nullptr;
    for (const auto& child : screen->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), screen->levelCards[card]->position());
    // Input is cut for the whole event dispatcher, not button by button, which is why the tap on
    // the home button below finds no answer.
    EXPECT_FALSE(game.controller().eventDispatcher().isEnabled());

    // Until the room opens nothing else answers: not even the home button.
    game.advance(0.3);
    const int clicks = game.audio().countPlayed("buttonup.mp3");
    game.tapOn(screen->homeButton);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), clicks);
    // Brackets the moment of opening: after 0.3 + 0.15 = 0.45 s nothing has happened yet, and
    // after another 0.1 s the sounds have been stopped once and the fade is running.
    game.advance(0.15);
    EXPECT_EQ(stopAllsSince(game, callsBefore), 0);
    EXPECT_FALSE(game.isFading());
    game.advance(0.1);
    EXPECT_EQ(stopAllsSince(game, callsBefore), 1);
    ASSERT_TRUE(game.isFading());
    EXPECT_DOUBLE_EQ(dynamic_cast<engine::TransitionFade*>(game.scene())->duration(), 1.0);
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), GetParam().lockKey ? 1 : 0);
    if (GetParam().lockKey) {
        // Stored for good before the room has even faded in.
        EXPECT_TRUE(game.store().waitForWriter());
        // Opens a second store on the same folder, so the key is read from what was saved and not
        // from the running game's memory. That is why the writer has to finish first.
        EXPECT_TRUE(engine::KeyValueStore(game.storeFolder()).getBool(GetParam().lockKey));
        // The old screen is still there during the fade, so it can be seen that its card was
        // brightened and its badge hidden at once.
        EXPECT_EQ(screen->levelCards[card]->opacity(), 255);
        EXPECT_EQ(screen->lockBadges[card]->opacity(), 0);
    }
    game.advance(1.0);
    ASSERT_FALSE(game.isFading());
    EXPECT_TRUE(GetParam().isRoom(game.screen()));
}

template <class T>
bool is(engine::Node* n) {
    // A null screen gives false, not a crash, since dynamic_cast of a null pointer is null.
    return dynamic_cast<T*>(n) != nullptr;
}

// Each case starts from a fresh store, so the three cards with a key are locked and the other two
// open without a video.
INSTANTIATE_TEST_SUITE_P(LevelCards, LevelScreenOpensRoom,
                         ::testing::Values(RoomCase{"Bathroom", 0, nullptr, &is<Bathroom>},
                                           RoomCase{"BedRoom", 1, "VideoLock_1", &is<BedRoom>},
                                           RoomCase{"FoodTable", 2, nullptr, &is<FoodTable>},
                                           RoomCase{"Kitchen", 3, "VideoLock_2", &is<Kitchen>},
                                           RoomCase{"StudyRoom", 4, "VideoLock_3", &is<StudyRoom>}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wobbles and the touch-ended line ----

// The four draws of one wobble, each read for its own half-swing: the first half takes its base
// time (u = 0) to 3 degrees (v = 1/2), the second its base plus its spread (u = 1) to -2 degrees
// (v = 1/4).
struct WobbleCase {
    const char* name;
    // A pointer to member, so that the table can name a button before any screen exists; the test
    // applies it to the screen it builds.
    engine::Sprite* LevelScreen::*button;
    // A wobble takes four draws, so the three begin at 0, 4 and 8 out of twelve. Building the
    // buttons in another order would shift these numbers.
    std::size_t firstDraw;  // in the build's order: next (wobble C), previous (C), home (A)
    // Seconds for a half-swing: the base alone for the first, base plus spread for the second.
    // That makes 0.5 and 1.0 for next and previous, 1.0 and 2.0 for home.
    double base, spread;
};
void PrintTo(const WobbleCase& c, std::ostream* os) { *os << c.name; }
class LevelScreenWobbles : public ::testing::TestWithParam<WobbleCase> {};

TEST_P(LevelScreenWobbles, EachHalfSwingHasItsOwnDrawsKeptForGood) {
    GameHarness game;
    // Has to be in place before the screen is built, because that is when the wobbles draw.
    engine::Random::setSequence(menu_test::drawsWithWobbleAt(GetParam().firstDraw, 12));
    LevelScreen* screen = buildLevelScreen(game, 0);
    ASSERT_NE(screen, nullptr);
    engine::Random::setSequence({0});  // a wobble that drew again would swing 1 degree
    const engine::Sprite* s = screen->*GetParam().button;
    // The screen's first frame has run already.
    menu_test::expectTheDrawnSwing(game, s, GetParam().base - 1.0 / 60, GetParam().base + GetParam().spread);
}

INSTANTIATE_TEST_SUITE_P(LevelButtons, LevelScreenWobbles,
                         ::testing::Values(WobbleCase{"Next", &LevelScreen::nextButton, 0, 0.5, 0.5},
                                           WobbleCase{"Previous", &LevelScreen::previousButton, 4, 0.5, 0.5},
                                           WobbleCase{"Home", &LevelScreen::homeButton, 8, 1.0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancelled touch is logged like a lifted one, and the index runs on from 0. The x is undone
// through the 0.8 scale about the middle: 512 + (800 - 512) / 0.8 = 872. The y stays at 100
// because that axis is not scaled.
TEST_F(LevelScreenTest, LogsEachTouchEndInTheLayersOwnSpace) {
    game.tap({800, 100});
    game.touchDown({800, 100});
    game.touchCancel({800, 100});
    EXPECT_EQ(game.logLinesMatching("pos["),
              (std::vector<std::string>{"pos[0]=Vec2(872.00,100.00);", "pos[1]=Vec2(872.00,100.00);"}));
}

}  // namespace
