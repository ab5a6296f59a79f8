/*
 * Turns the receiver's two-axis input into a horizontal velocity for the body found at creation,
 * once per physics step.
 */
#include "characters/player_character_controller.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "characters/input_receiver.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "foundation/tarn_vector2_extensions.h"

namespace Tarnwick::Characters {

void PlayerCharacterController::on_create() { rb = get_component<eng::Body>(); }

void PlayerCharacterController::on_physics_step() {
    InputReceiver* receiver = inputReceiver.get();
    if (receiver == nullptr) return;
    const glm::vec2 value = receiver->GetInput();
    glm::vec2 planar(0.0f);
    // The input's length counts: (0.5, 0) at Speed 2 gives 1 unit per second.
    if (canMove && value != glm::vec2(0.0f)) planar = value * Speed;
    // Zero movement has no direction, so the last facing is kept.
    if (planar != glm::vec2(0.0f)) transform().set_forward(TarnVector2Extensions::FromPlaneToVector3(planar));
    // Keeps the vertical velocity, so falling goes on; zero input stops horizontal motion.
    if (eng::Body* body = rb.get()) body->set_velocity(glm::vec3(planar.x, body->velocity().y, planar.y));
}

}  // namespace Tarnwick::Characters

using Controller = Tarnwick::Characters::PlayerCharacterController;
WK_COMPONENT(Controller, "Tarnwick.Characters.PlayerCharacterController") {
    f.field("Speed", &Controller::Speed);
    f.field("inputReceiver", &Controller::inputReceiver);
    f.field("canMove", &Controller::canMove);
}
