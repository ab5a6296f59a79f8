#pragma once
/// Tweens of scene objects: move, rotate and jump a target's world or local pose over a duration.
///
///   eng::tween::jump(coin, pile_point, 1.5f, 0.4f)
///       .set_ease(fly_curve)
///       .on_complete([this] { land(); });
///
/// Every operation starts the tween in the world's `TweenSystem` and returns its handle. The
/// start value is the target's value when the tween first advances (the next library update).
#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/inline_function.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

namespace eng::tween {

class TweenSystem;

/// A handle to one tween. Copies name the same tween. Once the tween has ended (completed,
/// killed, or its target destroyed) every call on the handle does nothing; so does every call on
/// a default-constructed handle.
class Tween {
public:
    /// A handle to no tween.
    Tween() = default;

    /// Replaces the ease (the default is `kDefaultEase`); takes effect from the next advance.
    Tween& set_ease(EaseKind kind);
    /// Replaces the ease with a built-in shape or a curve.
    Tween& set_ease(const Ease& ease);
    /// Eases by `curve` evaluated at the linear progress in [0, 1].
    Tween& set_ease(const AnimationCurve& curve);
    /// Sets the function called once, inside the library update, when the tween reaches its end
    /// (after the end value is written). It may start tweens, deactivate or destroy the target,
    /// start routines. Not called when the tween is killed or its target destroyed.
    Tween& on_complete(eng::InlineCallback callback);

    /// True while the tween runs (started and not yet ended).
    bool is_active() const;
    /// Ends the tween where it is, without its completion.
    void kill();

    /// Whether both handles name the same tween (or both none).
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    std::uint32_t system_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// Moves the target's world position to `end` in a straight line over `duration` seconds.
Tween move(SceneObject& target, const glm::vec3& end, float duration);
/// The same, on the transform's object.
Tween move(Transform& target, const glm::vec3& end, float duration);
/// Turns the target's world rotation to `end` along the shortest arc.
Tween rotate(SceneObject& target, const glm::quat& end, float duration);
/// The same, on the transform's object.
Tween rotate(Transform& target, const glm::quat& end, float duration);
/// Moves the target's world position to `end` in one jump whose arc peaks `power` units above
/// the straight line halfway along; lands exactly on `end`.
Tween jump(SceneObject& target, const glm::vec3& end, float power, float duration);
/// The same, on the transform's object.
Tween jump(Transform& target, const glm::vec3& end, float power, float duration);

/// `move` on the local (parent-relative) position.
Tween local_move(SceneObject& target, const glm::vec3& end, float duration);
/// The same, on the transform's object.
Tween local_move(Transform& target, const glm::vec3& end, float duration);
/// `rotate` on the local rotation.
Tween local_rotate(SceneObject& target, const glm::quat& end, float duration);
/// The same, on the transform's object.
Tween local_rotate(Transform& target, const glm::quat& end, float duration);
/// `jump` on the local position (the arc rises along the parent's +Y).
Tween local_jump(SceneObject& target, const glm::vec3& end, float power, float duration);
/// The same, on the transform's object.
Tween local_jump(Transform& target, const glm::vec3& end, float power, float duration);

}  // namespace eng::tween
