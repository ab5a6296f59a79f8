/*
 * Runs begin_frame() before the update so actions read freshly latched device state.
 */
#include "engine/input/input_step.h"

#include "engine/input/devices.h"
#include "engine/input/input_system.h"

namespace eng::input {

void InputStep::input() {
    begin_frame();
    InputSystem::update();
}

}  // namespace eng::input
