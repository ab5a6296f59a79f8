#include "economy/arc_movement.h"

#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/time/clock.h"
#include "foundation/generic_coroutines.h"

namespace Tarnwick::Bank::Effects {

void ArcMovement::StartMovement(glm::vec3 origin, const eng::AnimationCurve& curve, eng::SceneObject* target,
                                glm::vec3 offset, float moveDuration, Callback callback,
                                const std::string& animationBool) {
    transform().set_position(origin);
    eng::Ref<eng::SceneObject> self(&scene_object());
    landing_ = std::move(callback);  // kept on the component, so the routine's capture stays small
    start_routine(Utils::GenericCoroutines::MoveToCoroutine(
        &transform(), moveDuration, target != nullptr ? &target->transform() : nullptr, offset,
        [self, arc = eng::Ref<ArcMovement>(this)] {
            if (ArcMovement* a = arc.get()) {
                Callback landing = std::move(a->landing_);
                a->landing_ = nullptr;
                if (landing) landing();
            }
            if (self) self->set_active(false);
        }));
    if (transform().child_count() == 0) return;
    eng::SceneObject& child = transform().child(0).scene_object();
    auto* animator = child.get_component<eng::anim::Animator>();
    if (animator == nullptr || !animator->has_controller() || animationBool.empty()) {
        curve_ = curve;  // the keys' room is kept from the last flight
        curve_.post_wrap = eng::WrapMode::ping_pong;
        start_routine(LocalMoveAlong(&child, transform().inverse_transform_direction(glm::vec3(0, 1, 0)),
                                     moveDuration, &curve_));
    } else {
        animator->set_bool(animationBool, true);
    }
}

eng::Routine ArcMovement::LocalMoveCoroutine(eng::Ref<eng::SceneObject> obj, glm::vec3 direction, float time,
                                             eng::AnimationCurve curve, Callback callBack) {
    const float curveTime = 2 * curve.end_time();
    curve.post_wrap = eng::WrapMode::ping_pong;
    const float start = eng::time::time();
    float elapsed = 0;
    while (elapsed < time && obj) {
        elapsed = eng::time::time() - start;
        const float h = time > 0 ? curve.evaluate(elapsed * curveTime / time) : curve.evaluate(curveTime);
        obj->transform().set_local_position(direction * h);
        co_await eng::next_frame();
    }
    if (!obj) co_return;
    if (callBack) callBack();
}

// Hosted by the component, which outlives the routine: `curve` stays valid while it runs.
eng::Routine ArcMovement::LocalMoveAlong(eng::Ref<eng::SceneObject> obj, glm::vec3 direction, float time,
                                         const eng::AnimationCurve* curve) {
    const float curveTime = 2 * curve->end_time();
    const float start = eng::time::time();
    float elapsed = 0;
    while (elapsed < time && obj) {
        elapsed = eng::time::time() - start;
        const float h = time > 0 ? curve->evaluate(elapsed * curveTime / time) : curve->evaluate(curveTime);
        obj->transform().set_local_position(direction * h);
        co_await eng::next_frame();
    }
}

// The object went back to its pool (its routines are stopped with it); a component disabled on
// its own stops its flight too.
void ArcMovement::on_disable() {
    stop_all_routines();
    landing_ = nullptr;  // a flight that did not land applies nothing (a spend's reservation ends)
}

}  // namespace Tarnwick::Bank::Effects

WK_COMPONENT(Tarnwick::Bank::Effects::ArcMovement, "Tarnwick.Bank.Effects.ArcMovement") {}
