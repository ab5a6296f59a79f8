#include "characters/player_brain.h"

#include <glm/vec2.hpp>

#include "characters/character_control.h"
#include "characters/character_movement.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "input/steering_input.h"

namespace Tarnwick::ForgewellFramework {

void PlayerBrain::OnAwake(CharacterControl* owner) {
    characterControl = owner;
    if (owner == nullptr) return;
    eng::SceneObject& object = owner->scene_object();
    CharacterMovement* found = object.get_component<CharacterMovement>();
    movement = found ? found : &object.add_component<CharacterMovement>();
    // Bodies here always sweep in sub-steps shorter than their radius (no tunnelling) and have no
    // interpolation setting: making the body dynamic is all that is left to do.
    if (auto* body = object.get_component<eng::Body>()) body->set_kinematic(false);
}

void PlayerBrain::PhysicsTick() {
    CharacterMovement* walker = movement.get();
    if (walker == nullptr) return;
    // The touch-drag joystick while a finger drags, else the keyboard.
    walker->Move(Inputs::SteeringInput::Direction());
}

}  // namespace Tarnwick::ForgewellFramework

WK_ASSET(Tarnwick::ForgewellFramework::CharacterBrain, "Tarnwick.ForgewellFramework.CharacterBrain") {}
WK_ASSET(Tarnwick::ForgewellFramework::PlayerBrain, "Tarnwick.ForgewellFramework.PlayerBrain") {}
