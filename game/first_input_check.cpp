/*
 * Checks the joystick every frame and, once its deflection reaches `magnitude`, raises a static
 * event and destroys itself.
 */
#include "game/first_input_check.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace Tarnwick::Woldkeep {

void FirstInputCheck::on_frame() {
    const Inputs::JoystickMovementInputStrategy* joystick = Inputs::JoystickInputManagerNewInputSystem::Joystick();
    // The pending-destroy test stops a second event if another frame runs before the destruction
    // takes effect.
    if (joystick == nullptr || is_pending_destroy()) return;
    if (glm::length(joystick->NormalizedDeltaVector2()) < magnitude) return;
    OnPlayerFirstInput.raise();
    eng::World::current().destroy(*this);
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::FirstInputCheck, "Tarnwick.Woldkeep.FirstInputCheck") {
    f.field("magnitude", &Tarnwick::Woldkeep::FirstInputCheck::magnitude);
}
