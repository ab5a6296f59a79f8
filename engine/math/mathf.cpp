/*
 * Supplies the scalar and vector arithmetic for blending, stepping, wrapping and smoothing values.
 * The vector overloads are thin wrappers over shared templates, so a change in a template affects
 * both the 2D and the 3D form. Degenerate input such as a zero length or an empty range is caught
 * before the division it would break. The functions keep no state; `smooth_damp` leaves its
 * velocity with the caller, who must pass the same variable back at each step.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng::mathf {
namespace {

template <typename V>
V lerp_components(V a, V b, float t) {
    V out;
    for (int i = 0; i < V::length(); ++i)
        out[i] = std::lerp(a[i], b[i], t);
    return out;
}

template <typename V>
V move_towards_vec(V current, V target, float max_delta) {
    V delta = target - current;
    float sq = glm::dot(delta, delta);
    // Squared lengths avoid a root when the target is in reach. The zero test also protects the
    // division below when `max_delta` is negative. From (0, 0) to (3, 4) with a step of 2, 25
    // exceeds 4 and the result is (1.2, 1.6).
    if (sq == 0.0f || (max_delta >= 0.0f && sq <= max_delta * max_delta)) return target;
    return current + delta / std::sqrt(sq) * max_delta;
}

template <typename V>
V clamp_magnitude_vec(V v, float max_length) {
    // A negative limit counts as 0. A zero vector then always passes the next test, so the
    // division never sees a zero length.
    max_length = std::max(max_length, 0.0f);
    float sq = glm::dot(v, v);
    if (sq <= max_length * max_length) return v;
    return v / std::sqrt(sq) * max_length;
}

template <typename V>
V normalize_vec(V v) {
    float sq = glm::dot(v, v);
    // Written as a negation so that a NaN length also yields the zero vector.
    if (!(sq >= kTinySquaredLength)) return V(0.0f);
    return v / std::sqrt(sq);
}

template <typename V>
float angle_vec(V a, V b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (!(denom >= 1e-15f)) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where `acos` would return
    // NaN.
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

template <typename T>
T round_half_even_impl(T v) {
    if (!std::isfinite(v)) return v;
    T down = std::floor(v);
    T diff = v - down;  // exact: v and floor(v) share the binade or v is integral
    if (diff > T(0.5)) return down + T(1);
    if (diff < T(0.5)) return down;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is the odd
    // -3, gives -2.
    return std::fmod(down, T(2)) == T(0) ? down : down + T(1);
}

// Critically damped spring, integrated in closed form with a rational approximation of exp(-x);
// shared by the scalar and vector forms, which differ only in `dot` and `clamp`.
template <typename V, typename Dot, typename Clamp>
V smooth_damp_impl(V current, V target, V& velocity, float smooth_time, float dt, float max_speed, Dot dot,
                   Clamp clamp) {
    // No time passed, or a NaN step: position and velocity both stay as they are.
    if (!(dt > 0.0f)) return current;
    // Keeps `omega` finite when the smooth time is zero or negative.
    smooth_time = std::max(1e-4f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V original_target = target;
    // Limits speed by shortening the distance the spring sees. From 0 to 10 with smooth time 1 and
    // maximum speed 5, the change is cut from -10 to -5 and the spring aims at 5 for this step.
    V change = clamp(current - target, std::max(0.0f, max_speed) * smooth_time);
    target = current - change;
    V temp = (velocity + omega * change) * dt;
    // Must follow `temp`, which needs the velocity from before this step.
    velocity = (velocity - omega * temp) * decay;
    V out = target + (change + temp) * decay;
    // Passing the target would be an overshoot: stop on it instead.
    if (dot(original_target - current, out - original_target) > 0.0f) {
        out = original_target;
        velocity = V(0.0f);
    }
    return out;
}

}  // namespace

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return std::lerp(a, b, clamp01(t));
}
glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t) {
    return lerp_components(a, b, clamp01(t));
}
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return lerp_components(a, b, clamp01(t));
}
float lerp_unclamped(float a, float b, float t) {
    return std::lerp(a, b, t);
}
glm::vec2 lerp_unclamped(glm::vec2 a, glm::vec2 b, float t) {
    return lerp_components(a, b, t);
}
glm::vec3 lerp_unclamped(glm::vec3 a, glm::vec3 b, float t) {
    return lerp_components(a, b, t);
}

float inverse_lerp(float a, float b, float v) {
    // An empty range has no fraction to compute. A reversed one works: from 10 to 0, the value 7.5
    // gives 0.25.
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float smoothstep(float t) {
    t = clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
float smoothstep(float from, float to, float t) {
    // The one-argument overload clamps `t`, so the result stays between `from` and `to`.
    return std::lerp(from, to, smoothstep(t));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}
glm::vec2 move_towards(glm::vec2 current, glm::vec2 target, float max_delta) {
    return move_towards_vec(current, target, max_delta);
}
glm::vec3 move_towards(glm::vec3 current, glm::vec3 target, float max_delta) {
    return move_towards_vec(current, target, max_delta);
}

glm::vec2 clamp_magnitude(glm::vec2 v, float max_length) {
    return clamp_magnitude_vec(v, max_length);
}
glm::vec3 clamp_magnitude(glm::vec3 v, float max_length) {
    return clamp_magnitude_vec(v, max_length);
}

glm::vec2 normalize_or_zero(glm::vec2 v) {
    return normalize_vec(v);
}
glm::vec3 normalize_or_zero(glm::vec3 v) {
    return normalize_vec(v);
}

float angle(glm::vec2 a, glm::vec2 b) {
    return angle_vec(a, b);
}
float angle(glm::vec3 a, glm::vec3 b) {
    return angle_vec(a, b);
}

float round_half_even(float v) {
    return round_half_even_impl(v);
}
double round_half_even(double v) {
    return round_half_even_impl(v);
}

bool approximately(float a, float b) {
    // Also makes equal infinities match, whose difference below would be NaN.
    if (a == b) return true;
    // Relative for large values, with a fixed minimum so that numbers near zero can still match.
    float tolerance =
        std::max(kApproximateTolerance * std::max(std::fabs(a), std::fabs(b)), kApproximateTolerance);
    return std::fabs(a - b) < tolerance;
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);
    // `fmod` keeps the sign of `t`: for -1 and length 3 it gives -1, which becomes 2.
    if (r < 0.0f) r += length;
    // A tiny negative `t` rounds up to `length`: stay inside the half-open range.
    if (r >= length) r = std::nextafter(length, 0.0f);
    return r;
}

float ping_pong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = repeat(t, 2.0f * length);
    // Folds a period of twice the length back on itself: 4 with length 3 stays 4 in the period of
    // 6 and gives 3 - 1 = 2.
    return length - std::fabs(r - length);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    return smooth_damp_impl(
        current, target, velocity, smooth_time, dt, max_speed, [](float a, float b) { return a * b; },
        [](float v, float m) { return std::clamp(v, -m, m); });
}
glm::vec2 smooth_damp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smooth_time, float dt,
                      float max_speed) {
    // The limit applies to the vector's length and not to each axis, so a diagonal move is no
    // faster than a straight one.
    return smooth_damp_impl(
        current, target, velocity, smooth_time, dt, max_speed,
        [](glm::vec2 a, glm::vec2 b) { return glm::dot(a, b); }, clamp_magnitude_vec<glm::vec2>);
}
glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time, float dt,
                      float max_speed) {
    return smooth_damp_impl(
        current, target, velocity, smooth_time, dt, max_speed,
        [](glm::vec3 a, glm::vec3 b) { return glm::dot(a, b); }, clamp_magnitude_vec<glm::vec3>);
}

}  // namespace eng::mathf
