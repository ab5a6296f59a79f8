#pragma once
/// The progress of one tween: what it animates, from where to where, how far along it is.
#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/ease.h"

namespace eng::tween {

/// The operation a tween performs.
enum class TweenKind : std::uint8_t {
    move,    ///< position along a straight line
    jump,    ///< position along a straight line plus one arc up (see `jump_value`)
    rotate,  ///< rotation along the shortest arc
};

/// Whether a tween drives the world or the local (parent-relative) position or rotation. The
/// maths is the same; the owner of the tween decides which property it writes.
enum class TweenSpace : std::uint8_t { world, local };

/// "move", "jump" or "rotate".
std::string_view tween_kind_name(TweenKind kind);

/// The value of a tween at one moment and whether it has finished. `position` is meaningful for
/// move and jump tweens, `rotation` for rotate tweens; the other field holds the start value.
struct TweenSample {
    /// Position now (move, jump).
    glm::vec3 position{0.0f};
    /// Rotation now (rotate).
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Whether the tween has reached its end with this value.
    bool done = false;
};

/// One tween's settings and progress, as a plain value. Position tweens (move, jump) use
/// `start`/`end`, rotate tweens `start_rotation`/`end_rotation`. Advancing allocates nothing.
struct TweenState {
    /// The operation.
    TweenKind kind = TweenKind::move;
    /// The property space the owner writes.
    TweenSpace space = TweenSpace::world;
    /// Position at the start and at the end (move, jump).
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    /// Rotation at the start and at the end (rotate).
    glm::quat start_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Peak height of the jump arc above the straight line, in world (or local) units (jump).
    float jump_power = 0.0f;
    /// Seconds from start to end; 0 (or less) finishes at the first advance.
    float duration = 0.0f;
    /// Seconds advanced so far, never more than `duration`.
    float elapsed = 0.0f;
    /// Map from linear to eased progress.
    Ease ease;

    /// Adds `dt` seconds (negative counts as 0) and returns the value there. The advance that
    /// reaches `duration` returns exactly the end value with `done` set, and so does every later
    /// one.
    TweenSample advance(float dt);
    /// The value at the current `elapsed` without advancing.
    TweenSample sample() const;
    /// Linear progress in [0, 1] (1 once finished).
    float progress() const;
    /// Whether the tween has reached its end.
    bool done() const;
};

}  // namespace eng::tween
