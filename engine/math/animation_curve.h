#pragma once
/// A curve of one float over time, authored as keyframes with tangents (easing shapes, rates over
/// time, heights over a flight).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One key of a curve: the value at a time and the slopes (value per time unit) on each side.
/// An infinite tangent makes the segment on that side hold the earlier key's value (a step).
struct Keyframe {
    /// Time of the key.
    float time = 0.0f;
    /// Value at that time.
    float value = 0.0f;
    /// Slope arriving at the key (from the previous key).
    float in_tangent = 0.0f;
    /// Slope leaving the key (towards the next key).
    float out_tangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// How a curve continues before its first key or after its last one.
enum class WrapMode : std::uint8_t {
    clamp,     ///< holds the value of the nearest end key
    loop,      ///< repeats the keyed span
    ping_pong  ///< repeats the keyed span, every other repeat mirrored in time
};

/// "clamp", "loop" or "ping_pong".
std::string_view wrap_mode_name(WrapMode mode);

/// A cubic Hermite curve through keyframes sorted by time (equal times are allowed and make a
/// jump). With no key it is 0 everywhere; with one key, that key's value everywhere. Evaluating
/// allocates nothing.
struct AnimationCurve {
    /// Keys in ascending time order (`validate` reports a curve whose keys are not).
    std::vector<Keyframe> keys;
    /// Continuation before the first key.
    WrapMode pre_wrap = WrapMode::clamp;
    /// Continuation after the last key.
    WrapMode post_wrap = WrapMode::clamp;

    /// The straight line from (`t0`, `v0`) to (`t1`, `v1`); the default is 0 → 1 over [0, 1].
    static AnimationCurve linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
    /// An S-shaped ease from (`t0`, `v0`) to (`t1`, `v1`) with flat ends (smooth-step shaped).
    static AnimationCurve ease_in_out(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
    /// The constant `value` keyed over [`t0`, `t1`].
    static AnimationCurve constant(float t0, float t1, float value);

    /// The value at `time`, continued by the wrap modes outside the keyed span.
    float evaluate(float time) const;
    /// `evaluate`, so that a curve can be called like a function.
    float operator()(float time) const { return evaluate(time); }

    /// Inserts `key` keeping the keys sorted (after any key of the same time).
    void add_key(Keyframe key);
    /// Time of the first key (0 without keys).
    float start_time() const;
    /// Time of the last key (0 without keys).
    float end_time() const;

    /// Problems that make the curve unusable, one readable line each ("key 2: time 0.5 is before
    /// the time 0.7 of key 1"); empty when the curve is fine. Non-finite times or values and keys
    /// out of order are problems.
    std::vector<std::string> validate() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

// Data files (registered in wk_motion: records "Keyframe" and "AnimationCurve") read a curve's key
// list with a codec of its own that refuses a curve `validate` rejects. Declared here so that no
// file can pick the generic list codec for it by accident.
template <class V, class Enable>
struct Codec;
template <>
struct Codec<std::vector<Keyframe>, void>;

}  // namespace eng
