/*
 * Reads the body's velocity at each physics step and sets the walk flag and playback speed from
 * it. The top speed comes from whichever component on the object provides it, looked up once on
 * creation and asked again at every step.
 */
#include "characters/character_visuals.h"

#include <glm/geometric.hpp>

#include "characters/i_speed.h"
#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"

namespace Tarnwick::Characters {

void CharacterVisuals::on_create() {
    // Stored as a component so that an engine reference can hold it; the physics step casts it
    // back to the interface.
    if (ISpeed* speed = get_component<ISpeed>()) charController = dynamic_cast<eng::Component*>(speed);
}

void CharacterVisuals::on_physics_step() {
    eng::Body* body = rb.get();
    eng::anim::Animator* a = animator.get();
    if (body == nullptr || a == nullptr) return;
    const float speed = glm::length(body->velocity());
    a->set_bool("Walk", speed > 0.1f);
    auto* top = dynamic_cast<ISpeed*>(charController.get());
    // A body moving at 2 with a top speed of 4 plays at 0.5.
    const float topSpeed = top ? top->GetSpeed() : 0.0f;
    // Without a top speed to compare with, the walk plays at normal speed.
    a->set_speed(speed > 0.1f && topSpeed > 0.0f ? speed / topSpeed : 1.0f);
}

}  // namespace Tarnwick::Characters

using Visuals = Tarnwick::Characters::CharacterVisuals;
WK_COMPONENT(Visuals, "Tarnwick.Characters.CharacterVisuals") {
    f.field("rb", &Visuals::rb);
    f.field("animator", &Visuals::animator);
}
