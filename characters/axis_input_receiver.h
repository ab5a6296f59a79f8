#pragma once
/// The platform's raw "Horizontal" and "Vertical" axes (arrow keys and WASD: −1, 0 or 1 each),
/// normalized.
#include "characters/input_receiver.h"

namespace Tarnwick::Characters {

class AxisInputReceiver : public InputReceiver {
public:
    glm::vec2 input{0.0f};

    /// Reads the raw axes into `input`, normalizes it in place (too short: zero) and returns it.
    glm::vec2 GetInput() override;
};

}  // namespace Tarnwick::Characters
