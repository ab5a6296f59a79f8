/*
 * Turns a 2-axis input into the planar velocity of the character's body and, where allowed, its
 * facing. Every move reads the speed again through the owner's variation, so no value cached here
 * can go stale. Nothing here stops the body by itself: a caller ends a walk by calling the move
 * with a zero input.
 */
#include "characters/character_movement.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "characters/character_control.h"
#include "characters/character_variation.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "foundation/tarn_vector2_extensions.h"

namespace Tarnwick::ForgewellFramework {

void CharacterMovement::on_create() { FindParts(); }

void CharacterMovement::FindParts() {
    if (!rb) rb = get_component<eng::Body>();
    if (!characterControl) characterControl = get_component<CharacterControl>();
}

float CharacterMovement::movementSpeed() {
    CharacterControl* owner = characterControl.get();
    CharacterVariation* copy = owner ? owner->Data() : nullptr;
    if (copy == nullptr) return 0.0f;
    return copy->movementSpeedUpgrade.GetCurrentValue<float>(owner);
}

void CharacterMovement::Move(glm::vec2 input) {
    // A movement added while its object was being set up finds its parts at the first move.
    if (!rb || !characterControl) FindParts();
    glm::vec2 planar(0.0f);
    // Failing this test still writes a zero planar velocity below, so forbidding movement halts
    // the character at its next call. The tiny threshold also keeps a near-zero vector from
    // setting the facing.
    if (canMove && glm::dot(input, input) >= 1e-10f) {
        const float speed = movementSpeed();
        planar = input * speed;
        if (ChangeRotation) transform().set_forward(TarnVector2Extensions::FromPlaneToVector3(planar));
    }
    // The input's second axis becomes z: input (0, 0.5) at speed 4 gives velocity (0, current y,
    // 2), so a fall goes on undisturbed.
    if (eng::Body* body = rb.get()) body->set_velocity(glm::vec3(planar.x, body->velocity().y, planar.y));
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::CharacterMovement, "Tarnwick.ForgewellFramework.CharacterMovement") {
    f.field("ChangeRotation", &Tarnwick::ForgewellFramework::CharacterMovement::ChangeRotation);
    f.field("canMove", &Tarnwick::ForgewellFramework::CharacterMovement::canMove);
}
