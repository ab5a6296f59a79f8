#pragma once
/// Scalar and vector helpers on GLM types. World axes: Y up, +Z forward, +X right (left-handed).
/// Angles are in degrees unless a name says otherwise.
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng::mathf {

/// Squared length below which a vector counts as zero (a length under 1e-5).
inline constexpr float kTinySquaredLength = 1e-10f;
/// Tolerance of `approximately`, both relative and absolute.
inline constexpr float kApproximateTolerance = 1e-6f;
/// Degrees per radian and back.
inline constexpr float kRadToDeg = 57.29577951308232f;
inline constexpr float kDegToRad = 0.017453292519943295f;

/// `v` clamped to [0, 1].
float clamp01(float v);

/// Interpolation from `a` to `b` by `t` clamped to [0, 1]; exactly `a` at 0 and exactly `b` at 1.
float lerp(float a, float b, float t);
glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t);
/// The same line without clamping `t`: extrapolates outside [0, 1]; still exact at 0 and 1.
float lerp_unclamped(float a, float b, float t);
glm::vec2 lerp_unclamped(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 lerp_unclamped(glm::vec3 a, glm::vec3 b, float t);

/// Where `v` lies from `a` (0) to `b` (1), clamped to [0, 1]; 0 when `a == b`.
float inverse_lerp(float a, float b, float v);

/// The smooth step 3t² − 2t³ of `t` clamped to [0, 1].
float smoothstep(float t);
/// `lerp(from, to, smoothstep(t))`.
float smoothstep(float from, float to, float t);

/// `current` moved towards `target` by at most `max_delta` (never past it); a negative
/// `max_delta` moves away.
float move_towards(float current, float target, float max_delta);
/// `current` moved along the straight line towards `target` by at most `max_delta`; lands exactly
/// on `target` when it is within reach.
glm::vec2 move_towards(glm::vec2 current, glm::vec2 target, float max_delta);
glm::vec3 move_towards(glm::vec3 current, glm::vec3 target, float max_delta);

/// `v` shortened to `max_length` when longer, its direction kept; otherwise `v` unchanged.
glm::vec2 clamp_magnitude(glm::vec2 v, float max_length);
glm::vec3 clamp_magnitude(glm::vec3 v, float max_length);

/// The unit vector along `v`, or zero when `v`'s squared length is below `kTinySquaredLength`.
glm::vec2 normalize_or_zero(glm::vec2 v);
glm::vec3 normalize_or_zero(glm::vec3 v);

/// Unsigned angle between `a` and `b`, in degrees (0 … 180); 0 when either is (nearly) zero.
float angle(glm::vec2 a, glm::vec2 b);
float angle(glm::vec3 a, glm::vec3 b);

/// `v` rounded to the nearest integral value, halves to the even neighbour (2.5 → 2, 3.5 → 4,
/// −2.5 → −2); independent of the floating-point rounding mode.
float round_half_even(float v);
double round_half_even(double v);

/// Whether `a` and `b` differ by less than `kApproximateTolerance` times the larger magnitude,
/// or by less than `kApproximateTolerance` absolutely (so values near 0 compare sensibly).
bool approximately(float a, float b);

/// `t` wrapped into [0, length) (a sawtooth); 0 when `length` <= 0.
float repeat(float t, float length);
/// `t` folded back and forth over [0, length] (a triangle wave: 0 at 0, `length` at `length`,
/// 0 again at 2 · `length`); 0 when `length` <= 0.
float ping_pong(float t, float length);

/// One step of a critically damped spring from `current` towards `target`: reaches it in about
/// `smooth_time` seconds, never overshoots it, and moves no faster than `max_speed` units per
/// second. `velocity` carries the spring's state between calls (start it at zero). A step with
/// `dt` <= 0 changes nothing.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = std::numeric_limits<float>::infinity());
glm::vec2 smooth_damp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smooth_time, float dt,
                      float max_speed = std::numeric_limits<float>::infinity());
glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time, float dt,
                      float max_speed = std::numeric_limits<float>::infinity());

}  // namespace eng::mathf
