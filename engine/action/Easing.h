#pragma once
// Easing curves as pure functions of progress t in [0, 1].
namespace engine::easing {

// Elastic out: overshoots and settles on 1; `period` sets the wobble (0.3 is the usual).
float elasticOut(float t, float period);

}  // namespace engine::easing
