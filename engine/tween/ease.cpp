/*
 * Computes eased progress from linear progress, by closed formula or from an authored curve.
 * `evaluate` is the entry that sees the whole `Ease`: it sends a curve ease to its keys and the
 * other kinds to `ease`, which knows the shape alone. Both paths clamp the input first, so
 * progress outside [0, 1] is accepted.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace eng::tween {
namespace {
constexpr float kHalfPi = 1.5707963267948966f;
constexpr float kPi = 3.141592653589793f;
}  // namespace

std::string_view ease_kind_name(EaseKind kind) {
    switch (kind) {
        case EaseKind::linear:
            return "linear";
        case EaseKind::in_quad:
            return "in_quad";
        case EaseKind::out_quad:
            return "out_quad";
        case EaseKind::in_out_quad:
            return "in_out_quad";
        case EaseKind::in_sine:
            return "in_sine";
        case EaseKind::out_sine:
            return "out_sine";
        case EaseKind::in_out_sine:
            return "in_out_sine";
        case EaseKind::in_cubic:
            return "in_cubic";
        case EaseKind::out_cubic:
            return "out_cubic";
        case EaseKind::in_out_cubic:
            return "in_out_cubic";
        case EaseKind::curve:
            return "curve";
    }
    return "linear";
}

float ease(EaseKind kind, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Pinned, so that every shape ends exactly on 1 whatever its rounding.
    if (t == 1.0f) return 1.0f;
    switch (kind) {
        case EaseKind::linear:
            return t;
        case EaseKind::in_quad:
            return t * t;
        case EaseKind::out_quad:
            return t * (2.0f - t);
        case EaseKind::in_out_quad:
            // Two parabolas that meet at t = 0.5, where both give 0.5; at t = 0.75 the second
            // gives 1 - 2 * 0.25 * 0.25 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case EaseKind::in_sine:
            return 1.0f - std::cos(t * kHalfPi);
        case EaseKind::out_sine:
            return std::sin(t * kHalfPi);
        case EaseKind::in_out_sine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case EaseKind::in_cubic:
            return t * t * t;
        case EaseKind::out_cubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case EaseKind::in_out_cubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            // Mirrors the first half about the midpoint: at t = 0.75, u is 0.25 and the result 1 -
            // 4 * 0.015625 = 0.9375.
            return 1.0f - 4.0f * u * u * u;
        }
        case EaseKind::curve:
            return t;
    }
    return t;
}

float evaluate(const Ease& e, float t) {
    // The result is neither clamped nor pinned, unlike the built-in shapes, so an overshoot or a
    // last value other than 1 reaches the caller.
    if (e.kind == EaseKind::curve) return e.curve.evaluate(std::clamp(t, 0.0f, 1.0f));
    return ease(e.kind, t);
}

}  // namespace eng::tween
