/*
 * Compares the transform's position with the one of the previous frame and feeds the distance to
 * the animator, so movement counts whatever caused it. The starting position is taken on creation;
 * otherwise the first frame would measure from the origin.
 */
#include "characters/character_visual_by_position.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"

namespace Tarnwick::ForgewellFramework {

void CharacterVisualByPosition::on_create() { lastPos = transform().position(); }

void CharacterVisualByPosition::on_frame() {
    const glm::vec3 position = transform().position();
    const float d = glm::distance(position, lastPos);
    if (eng::anim::Animator* a = animator.get()) {
        a->set_bool("Walk", d > minSpeed);
        // Moving 0.075 in a frame with `maxSpeed` 0.15 plays at 0.5.
        a->set_speed(d > minSpeed ? d / maxSpeed : 1.0f);
    }
    // Stored even without an animator, so one assigned later does not see a large jump.
    lastPos = position;
}

}  // namespace Tarnwick::ForgewellFramework

using ByPosition = Tarnwick::ForgewellFramework::CharacterVisualByPosition;
WK_COMPONENT(ByPosition, "Tarnwick.ForgewellFramework.CharacterVisualByPosition") {
    f.field("rb", &ByPosition::rb);
    f.field("animator", &ByPosition::animator);
    f.field("minSpeed", &ByPosition::minSpeed);
    f.field("maxSpeed", &ByPosition::maxSpeed);
}
