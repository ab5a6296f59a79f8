/*
 * Bends a stack against its movement. Each physics step smooths the distance moved since the last
 * one and offsets the objects from their grid slots, so offsets do not accumulate.
 */
#include "resources/stack_visual.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/time/clock.h"
#include "resources/stack.h"

namespace Tarnwick::Woldkeep {

void StackVisual::on_start() {
    stack = eng::Ref<Utils::Stack>(scene_object().get_component<Utils::Stack>());
    stackTransform = eng::Ref<eng::SceneObject>(&scene_object());
    // Starting from the current position keeps the first step from seeing a jump from the origin.
    lastStackPosition = transform().position();
}

void StackVisual::on_physics_step() {
    Utils::Stack* s = stack.get();
    const eng::SceneObject* carrier = stackTransform.get();
    if (!s || !carrier) return;
    const glm::vec3 now = carrier->transform().position();
    moveVector = eng::mathf::smooth_damp(moveVector, now - lastStackPosition, velocity, smoothTime, eng::time::delta_time());
    const int count = s->Count();
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* obj = s->Get(i);
        if (!obj) continue;
        const glm::vec3 v = obj->transform().inverse_transform_direction(moveVector);
        // The fraction stays below 1: the top of 5 objects reads the curve at 0.8. If that gives
        // 0.5, its offset is 0.5 * 4 = 2 times the smoothed movement, while object 0 never shifts.
        const float b = curve(static_cast<float>(i) / static_cast<float>(count));
        obj->transform().set_local_position(s->GetPositionByIndex(i) - v * b * static_cast<float>(i));
    }
    lastStackPosition = now;
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::StackVisual, "Tarnwick.Woldkeep.StackVisual") {
    using Tarnwick::Woldkeep::StackVisual;
    f.field("smoothTime", &StackVisual::smoothTime);
    f.field("curve", &StackVisual::curve);
}
