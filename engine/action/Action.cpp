/*
 * Holds the start and step rules that timed and instant actions share. A finished action hands
 * back the whole dt, so it uses no time if it is stepped again.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

// Tolerance for summed frame times: 120 frames of 1/60 s make 2.0 s.
constexpr double kTimeEpsilon = 1e-9;

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::step(double dt) {
    if (done_) return dt;
    elapsed_ += std::max(0.0, dt);
    // A zero duration finishes on the first step and never reaches the division below. With a
    // duration of 0.5 and 0.48 elapsed, a dt of 0.05 ends the action and returns 0.03.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        finish();
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

double InstantAction::step(double dt) {
    if (done_) return dt;
    // Marked done before execute(), so code run from there already sees the action as finished.
    finish();
    execute();
    return dt;
}

}  // namespace engine
