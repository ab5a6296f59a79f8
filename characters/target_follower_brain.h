#pragma once
/// Walks the character's path agent to whatever its `TargetHolder` names; with no live target the
/// character stops where it is. The speed is read once, when the character is set up.
#include "characters/brain.h"
#include "engine/core/object.h"

namespace eng {
class SceneObject;
}
namespace eng::nav {
class PathAgent;
}

namespace Tarnwick::ForgewellFramework {

class CharacterControl;
class CharacterMovement;
class TargetHolder;

class TargetFollowerBrain : public CharacterBrain {
public:
    /// The agent's turning speed, degrees per second.
    float angularSpeed = 400.0f;
    eng::Ref<CharacterControl> characterControl;
    /// Not used by this brain.
    eng::Ref<CharacterMovement> movement;
    eng::Ref<eng::nav::PathAgent> agent;
    /// The speed upgrade's value at the character's level when it was set up.
    float movementSpeed = 0.0f;
    eng::Ref<TargetHolder> targetHolder;

    /// The target holder's target (null without holder or target).
    eng::SceneObject* target() const;
    void SetTarget(eng::SceneObject* value);

    /// Takes the agent and target holder, makes the body kinematic and sets the agent's speeds.
    void OnAwake(CharacterControl* characterControl) override;
    void FirstFrame() override {}
    void Teardown() override {}
    void FrameTick() override {}
    /// Heads for the live target, or stands still.
    void PhysicsTick() override;
};

}  // namespace Tarnwick::ForgewellFramework
