/*
 * Forwards the movement vector of DefaultInputManager to the character input interface, giving
 * zero when no manager is available.
 */
#include "input/default_input_receiver.h"

#include "engine/data/fields.h"
#include "input/default_input_manager.h"

namespace Tarnwick::ForgewellFramework {

glm::vec2 DefaultInputReceiver::GetInput() {
    return Inputs::DefaultInputManager::GetVector2Inputs();
}

}  // namespace Tarnwick::ForgewellFramework

WK_ASSET(Tarnwick::ForgewellFramework::DefaultInputReceiver,
         "Tarnwick.ForgewellFramework.DefaultInputReceiver") {}
