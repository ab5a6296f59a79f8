/*
 * Evaluates a keyframed curve and builds or checks its key list. `evaluate` first brings a time
 * outside the keys back into their span according to the wrap mode, then finds the two surrounding
 * keys by binary search and blends them in `hermite`. The search relies on ascending key times,
 * which `add_key` preserves but direct edits of `keys` may not; `validate` reports such a break.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/math/mathf.h"

namespace eng {
namespace {

float wrap_time(WrapMode mode, float time, float start, float span) {
    switch (mode) {
        case WrapMode::clamp:
            return time;
        case WrapMode::loop:
            return start + mathf::repeat(time - start, span);
        case WrapMode::ping_pong:
            return start + mathf::ping_pong(time - start, span);
    }
    return time;
}

float hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    // The negated test also catches a NaN `dt`. An infinite or NaN tangent would spoil the sum
    // below, so the segment holds its first value instead.
    if (!(dt > 0.0f) || !std::isfinite(k0.out_tangent) || !std::isfinite(k1.in_tangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per time unit while `s` runs from 0 to 1, hence the factor `dt`.
    // Halfway, at s = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

}  // namespace

std::string_view wrap_mode_name(WrapMode mode) {
    switch (mode) {
        case WrapMode::clamp:
            return "clamp";
        case WrapMode::loop:
            return "loop";
        case WrapMode::ping_pong:
            return "ping_pong";
    }
    return "clamp";
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    // Zero tangents reduce the Hermite sum to v0 + (v1 - v0)(3s² - 2s³), so a quarter of the way
    // in time covers 0.15625 of the change.
    return AnimationCurve{{Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}}};
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve{{Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}}};
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    const float start = keys.front().time;
    const float end = keys.back().time;
    const float span = end - start;
    if (time < start) {
        if (pre_wrap == WrapMode::clamp || !(span > 0.0f)) return keys.front().value;
        // Both wraps measure from `start`, before as well as after the span. A time equal to `end`
        // is not wrapped: looping over [0, 1], time 1 gives the last key's value, but time 2 wraps
        // to 0 and gives the first key's.
        time = wrap_time(pre_wrap, time, start, span);
    } else if (time > end) {
        if (post_wrap == WrapMode::clamp || !(span > 0.0f)) return keys.back().value;
        time = wrap_time(post_wrap, time, start, span);
    }
    // The segment whose start key is the last key at or before `time`: right-continuous at jumps.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // Reached at exactly the last key's time, where no following key exists to blend with; a NaN
    // time also ends here.
    if (after == keys.end()) return keys.back().value;
    if (after == keys.begin()) return keys.front().value;
    return hermite(*(after - 1), *after, time);
}

void AnimationCurve::add_key(Keyframe key) {
    // The binary search needs keys that are already sorted. Of two keys with equal times the one
    // added later comes second, so it supplies the value from that time on.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, key);
}

float AnimationCurve::start_time() const {
    return keys.empty() ? 0.0f : keys.front().time;
}
float AnimationCurve::end_time() const {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Collects all problems instead of stopping at the first. Infinite tangents pass, since they mean
// a step, and so does a curve without keys.
std::vector<std::string> AnimationCurve::validate() const {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        if (!std::isfinite(k.time)) problems.push_back(fmt::format("key {}: time is not a finite number", i));
        if (!std::isfinite(k.value))
            problems.push_back(fmt::format("key {}: value is not a finite number", i));
        if (std::isnan(k.in_tangent) || std::isnan(k.out_tangent)) {
            problems.push_back(fmt::format("key {}: a tangent is not a number", i));
        }
        if (i > 0 && k.time < keys[i - 1].time) {
            problems.push_back(fmt::format("key {}: time {} is before the time {} of key {}", i, k.time,
                                           keys[i - 1].time, i - 1));
        }
    }
    return problems;
}

}  // namespace eng
