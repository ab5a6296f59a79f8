#pragma once
/// Where the herder is steered: the touch-drag joystick while a finger drags, otherwise the
/// direction of the movement behaviours that carry a `SteeringInput` (the keyboard's WASD and
/// arrows). Each input path has its own action document, so disabling one behaviour never
/// switches off another's actions.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Inputs {

class InputMovement;

class SteeringInput : public eng::Component {
  public:
    /// The behaviour it follows (the `InputMovement` on the same object when not authored).
    eng::Ref<InputMovement> movement;

    /// The latest direction of this behaviour (zero once its input ended or it is disabled).
    glm::vec2 Value() const;

    /// The steering of this frame: the joystick's `NormalizedDeltaVector2` when it deflects, else
    /// the sum of the live behaviours' directions, else the movement of the game's action map
    /// (`DefaultInputManager`: keys and the virtual stick); length clamped to 1.
    static glm::vec2 Direction();

    void on_enable() override;
    void on_disable() override;

  private:
    /// The enabled steering inputs, in the order they were enabled.
    static std::vector<eng::Ref<SteeringInput>>& Live();
    void Moved(glm::vec2 direction) { direction_ = direction; }
    void Ended() { direction_ = glm::vec2(0.0f); }
    glm::vec2 direction_{0.0f};
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Inputs
