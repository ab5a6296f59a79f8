#pragma once
/// Walks a character's body from a 2-axis input: the planar velocity is input × the speed of the
/// character's speed upgrade at its level (read afresh at every call), the vertical velocity is
/// kept, and the character turns to face its movement.
#include <glm/vec2.hpp>

#include "characters/i_speed.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Body;
}

namespace Tarnwick::ForgewellFramework {

class CharacterControl;

class CharacterMovement : public eng::Component, public Characters::ISpeed {
public:
    /// Turn the character to face its movement.
    bool ChangeRotation = true;
    /// Movement allowed.
    bool canMove = true;
    /// The character's body (found on creation).
    eng::Ref<eng::Body> rb;
    /// The owner (found on creation).
    eng::Ref<CharacterControl> characterControl;

    /// The speed upgrade's value at this character's level (0 without a set-up owner).
    float movementSpeed();
    float GetSpeed() override { return movementSpeed(); }

    /// Sets the body's planar velocity to input × speed (zero when movement is forbidden or the
    /// input is below 1e-10 in squared length), keeping its vertical velocity; when moving and
    /// `ChangeRotation`, the character faces the movement.
    void Move(glm::vec2 input);
    /// Allows or forbids movement.
    void SetCanMove(bool b) { canMove = b; }

    void on_create() override;

private:
    void FindParts();
};

}  // namespace Tarnwick::ForgewellFramework
