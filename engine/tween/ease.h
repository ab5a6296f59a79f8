#pragma once
/// Easing: the map from a tween's linear progress t ∈ [0, 1] to its eased progress.
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/math/animation_curve.h"

namespace eng::tween {

/// The shape of an ease. Every built-in shape maps 0 to 0 and 1 to 1.
enum class EaseKind : std::uint8_t {
    linear,
    in_quad,
    out_quad,  ///< the default ease of every tween
    in_out_quad,
    in_sine,
    out_sine,
    in_out_sine,
    in_cubic,
    out_cubic,
    in_out_cubic,
    curve  ///< e(t) = the authored curve at t
};

/// The ease a tween gets unless its creator sets another.
inline constexpr EaseKind kDefaultEase = EaseKind::out_quad;

/// Snake-case name of `kind` ("out_quad", "curve", ...).
std::string_view ease_kind_name(EaseKind kind);

/// An ease: a built-in shape or an authored curve. Copying a curve ease copies its keys; assigning
/// into an existing `Ease` reuses its key storage.
struct Ease {
    /// The shape.
    EaseKind kind = kDefaultEase;
    /// The curve used when `kind` is `EaseKind::curve`; it is evaluated at t ∈ [0, 1], so author
    /// it over that span. Its values are taken as they are (an overshoot above 1 is allowed).
    AnimationCurve curve;

    /// An ease of the built-in shape `kind`.
    static Ease of(EaseKind kind) { return Ease{kind, {}}; }
    /// The ease e(t) = `curve`(t).
    static Ease from_curve(AnimationCurve curve) { return Ease{EaseKind::curve, std::move(curve)}; }
};

/// The built-in shape `kind` at `t` clamped to [0, 1]; for `EaseKind::curve`, which needs a curve,
/// the linear progress.
float ease(EaseKind kind, float t);

/// The eased progress of `e` at linear progress `t` (clamped to [0, 1]).
float evaluate(const Ease& e, float t);

}  // namespace eng::tween
