/*
 * Builds the tween descriptions behind the free functions that move, rotate and jump an object.
 * Each public call settles on a kind and a space and ends in one of two helpers, which fill a
 * fresh `TweenState` and hand it to the current world's `TweenSystem`. The `Transform` overloads
 * forward to the object that owns the transform, so both forms start the same tween. No pose is
 * written here; that happens when the system updates.
 */
#include "engine/tween/tween.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace eng::tween {
namespace {

// Serves move and jump, whose end is a position. The start and the ease stay at their defaults:
// the system reads the start from the target on the first advance, and the caller can change the
// ease through the returned handle.
Tween start(SceneObject& target, TweenKind kind, TweenSpace space, const glm::vec3& end, float power,
            float duration) {
    TweenState s;
    s.kind = kind;
    s.space = space;
    s.end = end;
    s.jump_power = power;
    s.duration = duration;
    return World::current().system<TweenSystem>().start(target, s);
}

// Kept apart from `start` because the end is a quaternion with a field of its own. It need not
// have unit length, since the system normalizes it.
Tween start_rotation(SceneObject& target, TweenSpace space, const glm::quat& end, float duration) {
    TweenState s;
    s.kind = TweenKind::rotate;
    s.space = space;
    s.end_rotation = end;
    s.duration = duration;
    return World::current().system<TweenSystem>().start(target, s);
}

}  // namespace

Tween move(SceneObject& target, const glm::vec3& end, float duration) {
    // A move has no arc, so its power is 0; the system checks that the power is finite whatever
    // the kind.
    return start(target, TweenKind::move, TweenSpace::world, end, 0.0f, duration);
}
Tween move(Transform& target, const glm::vec3& end, float duration) {
    return move(target.scene_object(), end, duration);
}
Tween rotate(SceneObject& target, const glm::quat& end, float duration) {
    return start_rotation(target, TweenSpace::world, end, duration);
}
Tween rotate(Transform& target, const glm::quat& end, float duration) {
    return rotate(target.scene_object(), end, duration);
}
Tween jump(SceneObject& target, const glm::vec3& end, float power, float duration) {
    return start(target, TweenKind::jump, TweenSpace::world, end, power, duration);
}
Tween jump(Transform& target, const glm::vec3& end, float power, float duration) {
    return jump(target.scene_object(), end, power, duration);
}

Tween local_move(SceneObject& target, const glm::vec3& end, float duration) {
    return start(target, TweenKind::move, TweenSpace::local, end, 0.0f, duration);
}
Tween local_move(Transform& target, const glm::vec3& end, float duration) {
    return local_move(target.scene_object(), end, duration);
}
Tween local_rotate(SceneObject& target, const glm::quat& end, float duration) {
    return start_rotation(target, TweenSpace::local, end, duration);
}
Tween local_rotate(Transform& target, const glm::quat& end, float duration) {
    return local_rotate(target.scene_object(), end, duration);
}
Tween local_jump(SceneObject& target, const glm::vec3& end, float power, float duration) {
    return start(target, TweenKind::jump, TweenSpace::local, end, power, duration);
}
Tween local_jump(Transform& target, const glm::vec3& end, float power, float duration) {
    return local_jump(target.scene_object(), end, power, duration);
}

}  // namespace eng::tween
