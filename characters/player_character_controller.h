#pragma once
/// The character package's general controller: walks its body at `Speed` along an input
/// receiver's value every physics step, facing the movement.
#include "characters/i_speed.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Body;
}

namespace Tarnwick::Characters {

class InputReceiver;

class PlayerCharacterController : public eng::Component, public ISpeed {
public:
    float Speed = 2;
    eng::Ref<InputReceiver> inputReceiver;
    bool canMove = true;
    /// Found on creation.
    eng::Ref<eng::Body> rb;

    float GetSpeed() override { return Speed; }
    void SetCanMove(bool b) { canMove = b; }

    void on_create() override;
    void on_physics_step() override;
};

}  // namespace Tarnwick::Characters
