// The headless player's tour, played over the test harness with a camera that only notes the
// moments: it pictures the moments that matter in play order, and a room that cannot be
// completed ends the tour there with the player's own words, a non-zero exit status and no
// completion picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/Runners.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/Kitchen.h"
#include "rooms/Room.h"
#include "screens/MainScreen.h"
#include "tools/headless/HeadlessRunner.h"
#include "tools/headless/Tour.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Keeps the names in the order they were shot, repeats included, so comparing the whole vector
// checks order and count together.
class NotingCamera : public headless::Camera {
public:
    void shoot(const std::string& moment) override { moments.push_back(moment); }
    std::vector<std::string> moments;
};

// A child whose touches do not land while `numb` holds for the screen on show.
class NumbFinger : public harness::Playable {
public:
    // Holds the game by reference, so the wrapped game must outlive this object. The tests declare
    // the game first for that reason.
    NumbFinger(harness::Playable& game, std::function<bool(const engine::Node*)> numb)
        : game_(game), numb_(std::move(numb)) {}
    engine::ScreenController& controller() override { return game_.controller(); }
    engine::Node* screen() const override { return game_.screen(); }
    // Frames, like the screen and the controller, pass through even while the finger is numb: the
    // game runs on and the player sees its true state, and just the touches are lost.
    void frame() override { game_.frame(); }
    // The screen is asked for again at each touch event, so numbness starts and ends with the
    // screen on show and needs no resetting when the tour moves on.
    void touchDown(engine::Vec2 p, int id = 0) override {
        if (!numb_(screen())) game_.touchDown(p, id);
    }
    void touchMove(engine::Vec2 p, int id = 0) override {
        if (!numb_(screen())) game_.touchMove(p, id);
    }
    void touchUp(engine::Vec2 p, int id = 0) override {
        if (!numb_(screen())) game_.touchUp(p, id);
    }

private:
    harness::Playable& game_;
    std::function<bool(const engine::Node*)> numb_;
};

// True for a T or anything derived from it, and false when there is no screen, since dynamic_cast
// of a null pointer gives null. An instance such as &on<Kitchen> fits both the plain function
// pointer in LostRoom and the std::function in NumbFinger.
template <class T>
bool on(const engine::Node* screen) {
    return dynamic_cast<const T*>(screen) != nullptr;
}

TEST(HeadlessTour, PicturesTheMomentsThatMatterInPlayOrder) {
    harness::GameHarness game;
    NotingCamera camera;
    const headless::TourOutcome tour = headless::playWholeGame(game, camera);
    ASSERT_TRUE(tour.allComplete()) << tour.problem;
    // Each room: built, halfway through its rubbish, after each stage but the last, complete.
    // The bedroom has no stain stage; the close-up has no rubbish and its own four stages.
    const std::vector<std::string> expected{"main-screen",
                                            "level-screen",
                                            "bathroom-built",
                                            "bathroom-mid-rubbish",
                                            "bathroom-rubbish-binned",
                                            "bathroom-colour-dust-clean",
                                            "bathroom-wall-dust-clean",
                                            "bathroom-floor-dust-clean",
                                            "bathroom-white-dust-clean",
                                            "bathroom-complete",
                                            "bathroom-close-up-built",
                                            "bathroom-close-up-green-dirt-clean",
                                            "bathroom-close-up-stain-washed",
                                            "bathroom-close-up-wall-dirt-clean",
                                            "bathroom-close-up-complete",
                                            "bedroom-built",
                                            "bedroom-mid-rubbish",
                                            "bedroom-rubbish-binned",
                                            "bedroom-wall-dust-clean",
                                            "bedroom-floor-dust-clean",
                                            "bedroom-white-dust-clean",
                                            "bedroom-complete",
                                            "food-table-built",
                                            "food-table-mid-rubbish",
                                            "food-table-rubbish-binned",
                                            "food-table-colour-dust-clean",
                                            "food-table-wall-dust-clean",
                                            "food-table-floor-dust-clean",
                                            "food-table-white-dust-clean",
                                            "food-table-complete",
                                            "kitchen-built",
                                            "kitchen-mid-rubbish",
                                            "kitchen-rubbish-binned",
                                            "kitchen-colour-dust-clean",
                                            "kitchen-wall-dust-clean",
                                            "kitchen-floor-dust-clean",
                                            "kitchen-white-dust-clean",
                                            "kitchen-complete",
                                            "study-room-built",
                                            "study-room-mid-rubbish",
                                            "study-room-rubbish-binned",
                                            "study-room-colour-dust-clean",
                                            "study-room-wall-dust-clean",
                                            "study-room-floor-dust-clean",
                                            "study-room-white-dust-clean",
                                            "study-room-complete",
                                            "back-at-level-screen"};
    // Whole lists are compared, so a missing, extra, repeated or misplaced picture fails. A room's
    // last stage has no "-clean" picture of its own because "-complete" stands in its place.
    EXPECT_EQ(camera.moments, expected);
    EXPECT_EQ(headless::exitStatus(tour, true), 0);
}

TEST(HeadlessTour, AMidRubbishPictureShowsTheRubbishHalfGone) {
    // The moment is taken by what the room shows, not by the clock: with a camera that looks
    // at the room when it shoots, the bedroom is between half and all of its rubbish.
    struct Looking : headless::Camera {
        explicit Looking(harness::GameHarness& g) : game(g) {}
        void shoot(const std::string& moment) override {
            // Other moments are passed over, so the counts stay as they were when the bedroom's
            // picture was taken, however far the game has moved on by the end.
            if (moment != "bedroom-mid-rubbish") return;
            const Room* room = game.screenAs<Room>();
            binned = room ? room->ItemCount : -1;
            toClear = room ? static_cast<int>(room->catalogue().rubbishToClear) : -1;
        }
        harness::GameHarness& game;
        // If the picture is never taken, or no Room is on show when it is, both stay at -1 and the
        // test fails below: 2 * -1 = -2 is not at least -1.
        int binned = -1, toClear = -1;
    };
    harness::GameHarness game;
    Looking camera(game);
    ASSERT_TRUE(headless::playWholeGame(game, camera).allComplete());
    // Doubling the count avoids rounding half of an odd number down: with 7 pieces to clear, 3
    // binned gives 6 and fails, while 4 gives 8 and passes.
    EXPECT_GE(2 * camera.binned, camera.toClear);
    // Strictly fewer, because with the last piece binned the picture would show a cleared room.
    EXPECT_LT(camera.binned, camera.toClear);
}

struct LostRoom {
    std::string name;
    // Tells whether the screen on show is the one where touches are lost.
    bool (*numb)(const engine::Node*);
    // Also the number of rooms that must be completed before this one, as the test walks the
    // outcomes on either side of it.
    std::size_t index;    // in the chain
    std::string slug;     // in its pictures' names
    // Matched as a part of the outcome's problem text, so it need not be the full sentence.
    std::string problem;  // what the player says
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LostRoom. Without it a failing case would print the struct's raw bytes.
void PrintTo(const LostRoom& c, std::ostream* os) { *os << c.name; }

class HeadlessTourStops : public ::testing::TestWithParam<LostRoom> {};

TEST_P(HeadlessTourStops, AtTheRoomThatCannotBeCompleted) {
    const LostRoom& c = GetParam();
    harness::GameHarness game;
    // Touches are lost in the one room under test and work everywhere else, so the rooms before it
    // are really played through.
    NumbFinger child(game, c.numb);
    NotingCamera camera;
    const headless::TourOutcome tour = headless::playWholeGame(child, camera);

    EXPECT_FALSE(tour.allComplete());
    EXPECT_NE(headless::exitStatus(tour, true), 0);
    // A tour that stops early still lists an outcome for all six rooms. This is an ASSERT because
    // the lines below index into the list.
    ASSERT_EQ(tour.rooms.size(), 6u);
    for (std::size_t i = 0; i < c.index; ++i) EXPECT_TRUE(tour.rooms[i].completed) << tour.rooms[i].room;
    const headless::RoomOutcome& lost = tour.rooms[c.index];
    // Reached but not completed sets the room where the tour stopped apart from the later ones,
    // which were never entered.
    EXPECT_TRUE(lost.reached);
    EXPECT_FALSE(lost.completed);
    EXPECT_THAT(lost.problem, HasSubstr(c.problem));
    EXPECT_EQ(headless::summaryLine(lost), lost.room + ": NOT complete: " + lost.problem);
    // Nothing after the lost room may be tried: for the kitchen, index 4, that leaves one room,
    // and for the bathroom, index 0, it leaves five.
    for (std::size_t i = c.index + 1; i < tour.rooms.size(); ++i) {
        EXPECT_FALSE(tour.rooms[i].reached) << tour.rooms[i].room;
        EXPECT_EQ(headless::summaryLine(tour.rooms[i]), tour.rooms[i].room + ": not reached");
    }
    // The room's first picture is taken before play in it starts, so it is there even though the
    // room is lost.
    EXPECT_THAT(camera.moments, Contains(c.slug + "-built"));
    EXPECT_THAT(camera.moments, Not(Contains(c.slug + "-complete")));
    EXPECT_THAT(camera.moments, Not(Contains("back-at-level-screen")));
}

// These cover the first room in the chain, where no room comes before, a late one with four
// completed before it, and the close-up, which has no rubbish stage and so fails with other words.
// The names become parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rooms, HeadlessTourStops,
    ::testing::Values(LostRoom{"Bathroom", &on<Bathroom>, 0, "bathroom", "rubbish stage did not end"},
                      LostRoom{"CloseUp", &on<Bathroom_Zoom>, 1, "bathroom-close-up", "could not be picked"},
                      LostRoom{"Kitchen", &on<Kitchen>, 4, "kitchen", "rubbish stage did not end"}),
    [](const auto& info) { return info.param.name; });

TEST(HeadlessTour, StopsAtAMenuThatGoesNowhereWithoutReachingARoom) {
    harness::GameHarness game;
    // The main screen is drawn and keeps running, but the press on its play button never arrives.
    NumbFinger child(game, &on<MainScreen>);
    NotingCamera camera;
    const headless::TourOutcome tour = headless::playWholeGame(child, camera);
    // The failure is reported on the tour itself, because no room had been entered that could
    // carry it.
    EXPECT_THAT(tour.problem, HasSubstr("play button did not lead to the level selection"));
    EXPECT_FALSE(tour.allComplete());
    for (const auto& room : tour.rooms) EXPECT_FALSE(room.reached) << room.room;
    EXPECT_EQ(camera.moments, std::vector<std::string>{"main-screen"});
}

TEST(HeadlessTour, ExitStatusNamesWhatWentWrong) {
    headless::TourOutcome done;
    headless::RoomOutcome room;
    room.room = "Kitchen";
    room.reached = room.completed = true;
    // 90 frames are reported as 1.5 s, so the summary counts 60 frames to a second.
    room.frames = 90;
    done.rooms.push_back(room);
    EXPECT_EQ(headless::summaryLine(room), "Kitchen: complete after 1.5 s of play");
    EXPECT_EQ(headless::exitStatus(done, true), 0);
    // The second argument is false here with every room complete, so the status tells of the
    // failed write alone.
    EXPECT_EQ(headless::exitStatus(done, false), desktop::kExitCannotWrite);
    // Each case starts from a copy of the finished tour and changes one thing, so the status can
    // be put down to that change.
    headless::TourOutcome lost = done;
    lost.rooms.back().completed = false;
    EXPECT_EQ(headless::exitStatus(lost, true), headless::kExitRoomNotCompleted);
    // An uncompleted room outranks a failed write when both happen.
    EXPECT_EQ(headless::exitStatus(lost, false), headless::kExitRoomNotCompleted);
    headless::TourOutcome strayed = done;
    // A problem on the tour fails the run even though every listed room is complete.
    strayed.problem = "the study room's menu button did not lead back to the level selection";
    EXPECT_EQ(headless::exitStatus(strayed, true), headless::kExitRoomNotCompleted);
    // A tour with no rooms at all does not count as a success.
    EXPECT_EQ(headless::exitStatus(headless::TourOutcome{}, true), headless::kExitRoomNotCompleted);
}

}  // namespace
