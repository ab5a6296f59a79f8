#pragma once
/// An input behaviour that reports movement: started, moved (a direction), ended.
#include <glm/vec2.hpp>

#include "engine/event/event.h"
#include "input/input_behaviour.h"

namespace Tarnwick::Inputs {

class InputMovement : public InputBehaviour {
public:
    /// Carries the value (a direction).
    using InputEventHandler = eng::Event<glm::vec2>;

    /// Movement input began.
    eng::Event<> OnInputStarted;
    /// Movement input changed: the new direction.
    InputEventHandler OnInputMoved;
    /// Movement input ended.
    eng::Event<> OnInputEnded;
};

}  // namespace Tarnwick::Inputs
