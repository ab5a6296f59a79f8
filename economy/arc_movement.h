#pragma once
/// One flight of a transaction's visual object: a straight move to a (possibly moving) target while
/// the first child hops along a curve or by its animation. Added to an object for its first flight
/// and kept: when the object is deactivated (back to its pool) the flight stops, and the next
/// flight of the object starts it again (so a steady stream of coins adds no components).
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/animation_curve.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Bank::Effects {

class ArcMovement : public eng::Component {
public:
    using Callback = eng::InlineCallback;

    void StartMovement(glm::vec3 origin, const eng::AnimationCurve& curve, eng::SceneObject* target, glm::vec3 offset,
                       float moveDuration, Callback callback, const std::string& animationBool);

    /// Moves `obj` locally by `direction` × the curve, rising over the first half of `time` and
    /// falling back along the mirrored curve over the second half.
    static eng::Routine LocalMoveCoroutine(eng::Ref<eng::SceneObject> obj, glm::vec3 direction, float time,
                                           eng::AnimationCurve curve, Callback callBack);

    void on_disable() override;

private:
    /// The hop of the flight along the component's own copy of the curve (kept between flights).
    static eng::Routine LocalMoveAlong(eng::Ref<eng::SceneObject> obj, glm::vec3 direction, float time,
                                       const eng::AnimationCurve* curve);
    eng::AnimationCurve curve_;
    /// The flight's landing, run when the object reaches the target (dropped if the flight stops).
    Callback landing_;
};

}  // namespace Tarnwick::Bank::Effects
