#pragma once
/// An input receiver of the character package fed by the game's action map: the movement value of
/// `DefaultInputManager`.
#include "characters/input_receiver.h"

namespace Tarnwick::ForgewellFramework {

class DefaultInputReceiver : public Characters::InputReceiver {
  public:
    glm::vec2 GetInput() override;
};

}  // namespace Tarnwick::ForgewellFramework
