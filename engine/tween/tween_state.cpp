/*
 * Keeps the time of one tween and turns it into a position or rotation. `advance` moves `elapsed`
 * and defers to `sample`, which passes linear progress through the ease and then through the value
 * function of the kind. Applying the sample to a target is left to the caller.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>

#include "engine/tween/tween_math.h"

namespace eng::tween {

std::string_view tween_kind_name(TweenKind kind) {
    switch (kind) {
        case TweenKind::move:
            return "move";
        case TweenKind::jump:
            return "jump";
        case TweenKind::rotate:
            return "rotate";
    }
    return "move";
}

bool TweenState::done() const {
    // The negated comparison makes a NaN duration count as finished, along with zero and negative
    // ones, so `progress` divides only by a positive duration.
    return !(duration > 0.0f) || elapsed >= duration;
}

float TweenState::progress() const {
    return done() ? 1.0f : std::clamp(elapsed / duration, 0.0f, 1.0f);
}

TweenSample TweenState::advance(float dt) {
    // The cap makes the last step land exactly on `duration`, which is what `done` tests: with 0.4
    // s, 0.39 + 0.02 is stored as 0.4.
    if (dt > 0.0f && duration > 0.0f) elapsed = std::min(elapsed + dt, duration);
    return sample();
}

TweenSample TweenState::sample() const {
    TweenSample s{start, start_rotation, done()};
    if (s.done) {
        // Exactly the end value, whatever the ease does at 1.
        if (kind == TweenKind::rotate)
            s.rotation = end_rotation;
        else
            s.position = end;
        return s;
    }
    float p = evaluate(ease, progress());
    switch (kind) {
        case TweenKind::move:
            s.position = move_value(start, end, p);
            break;
        case TweenKind::jump:
            s.position = jump_value(start, end, jump_power, p);
            break;
        case TweenKind::rotate:
            s.rotation = rotate_value(start_rotation, end_rotation, p);
            break;
    }
    return s;
}

}  // namespace eng::tween
