#pragma once
// Decides when a room is worth a picture, by looking at the screen after every frame: a moment
// after the room is built, halfway through its rubbish, and a moment after each of its stages
// ends (the last stage ends the room; the tour pictures the completion itself). A stage is
// over when its kind's count is reached, as the room itself decides. A picture still due when
// the room leaves is dropped.
#include <functional>
#include <string>
#include <vector>

#include "tools/headless/Camera.h"

class Room;
namespace engine {
class Node;
}

namespace headless {

class Moments {
public:
    static constexpr double kBuiltSettles = 0.5;     // the panel's opening move has ended
    static constexpr double kRubbishSettles = 0.25;  // the binned piece is on its way down
    static constexpr double kStageSettles = 0.6;     // the last piece's burst is under way

    explicit Moments(Camera& camera) : camera_(camera) {}

    void afterFrame(const engine::Node* screen);

private:
    struct Stage {
        std::string moment;
        std::function<bool(const Room&)> ended;
    };
    struct Due {
        long frames;
        std::string moment;
    };

    void startWatching(const Room& room);
    void take(double after, const std::string& moment);
    static std::vector<Stage> stagesOf(const Room& room);

    Camera& camera_;
    const Room* room_ = nullptr;  // compared only: the room being watched
    std::string slug_;
    std::vector<Stage> stagesLeft_;
    bool rubbishHalfway_ = false;
    std::vector<Due> due_;
};

}  // namespace headless
