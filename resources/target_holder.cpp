/*
 * Measures whether the object has come near its target, and each frame drops a target it has
 * reached.
 */
#include "resources/target_holder.h"

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"

namespace Tarnwick::ForgewellFramework {

bool TargetHolder::ReachedTarget() const {
    const eng::SceneObject* t = target.get();
    if (!t) return true;
    const glm::vec3 goal = t->transform().position();
    const glm::vec3 own = transform().position();
    // Taking the goal's height removes y from the distance: 3 above and 0.4 aside counts as
    // reached.
    return glm::distance(glm::vec3(own.x, goal.y, own.z), goal) < 0.5f;
}

void TargetHolder::on_frame() {
    if (target && ReachedTarget()) target.reset();
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::TargetHolder, "Tarnwick.ForgewellFramework.TargetHolder") {
    using Tarnwick::ForgewellFramework::TargetHolder;
    f.field("target", &TargetHolder::target);
}
