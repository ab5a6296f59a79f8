#pragma once
/// Keeps a player character's animation in step with the touch-drag joystick ("Walk" and playback
/// speed from the joystick's length), raises the start/stop-walking events, and poses the herder
/// on the shearing machine's treadmill: lifted and turned to the treadmill while walking in place,
/// lowered and turned back when he steps off.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng {
class Body;
namespace anim {
class Animator;
}
}  // namespace eng

namespace Tarnwick::ForgewellFramework {

class CharacterControl;
class CharacterMovement;

class CharacterVisualByInput : public eng::Component {
public:
    /// The herder started walking.
    inline static eng::StaticEvent<> OnPlayerCharacterStartWalking;
    /// The herder stopped walking.
    inline static eng::StaticEvent<> OnPlayerCharacterStopWalking;

    eng::Ref<CharacterControl> characterControl;
    eng::Ref<eng::Body> rb;
    /// Receives "Walk" and the playback speed.
    eng::Ref<eng::anim::Animator> animator;
    /// Its `ChangeRotation` is switched off while on the treadmill.
    eng::Ref<CharacterMovement> characterMovement;
    /// Joystick length above which the character counts as walking.
    float minMagnitude = 0.1f;
    /// Joystick length that plays the walk at normal speed.
    float maxSpeed = 1;
    /// Seconds the step onto or off the treadmill takes.
    float treadmillRotationSpeed = 0.5f;
    /// Height while on the treadmill.
    float treadmillHeight = 0.5f;
    /// Raised when walking stops.
    eng::BoundEvent<> onStoppedWalking;
    bool isOnTheTreadmill = false;
    /// Progress of the step onto or off the treadmill (0 … 1 and beyond).
    float lerpTimer = 0;
    glm::quat rotationWhenEnteredTreadmill{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat treadmillRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The running step-off routine.
    eng::RoutineHandle exitRotateCoroutine;
    bool isWalking = false;

    /// Enters (true, the treadmill's rotation) or leaves (false, the rotation to end in) the treadmill.
    void SetOnTheTreadmill(bool b, glm::quat rotation);
    /// Raises the start/stop events on changes, sets "Walk" and `isWalking`.
    void SetWalkingState(bool b);

    void on_physics_step() override;
    void on_disable() override;

private:
    eng::Routine ExitTreadmill(glm::quat target);
    void SetHeight(float height);
};

}  // namespace Tarnwick::ForgewellFramework
