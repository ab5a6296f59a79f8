#pragma once
/// The brain of the player's characters: every physics step it walks the character along the
/// touch-drag joystick's `NormalizedDeltaVector2`, or, while no finger drags, along the keyboard's
/// movement (`Inputs::SteeringInput::Direction`; zero when neither is loaded).
#include "characters/brain.h"
#include "engine/core/object.h"

namespace Tarnwick::ForgewellFramework {

class CharacterControl;
class CharacterMovement;

class PlayerBrain : public CharacterBrain {
public:
    /// The owner, remembered by `OnAwake`.
    eng::Ref<CharacterControl> characterControl;
    /// The owner's movement (added to its scene object when missing).
    eng::Ref<CharacterMovement> movement;

    /// Remembers the owner, takes (or adds) its `CharacterMovement` and makes its body a dynamic,
    /// interpolated, continuously colliding body.
    void OnAwake(CharacterControl* characterControl) override;
    void FirstFrame() override {}
    void Teardown() override {}
    void FrameTick() override {}
    /// `movement.Move(steering direction)`.
    void PhysicsTick() override;
};

}  // namespace Tarnwick::ForgewellFramework
