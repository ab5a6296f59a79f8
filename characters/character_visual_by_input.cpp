/*
 * Drives the walk animation along one of two paths at each physics step: from the joystick's
 * length on the ground, or from a timed blend of height and rotation on the treadmill. Stepping on
 * is blended by the physics step itself, stepping off by a routine that runs while the joystick
 * path is already active again. Both blends share one timer, so they must not run at the same
 * time.
 */
#include "characters/character_visual_by_input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/character_control.h"
#include "characters/character_movement.h"
#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/math/rotation.h"
#include "engine/physics/body.h"
#include "engine/time/clock.h"
#include "input/steering_input.h"

namespace Tarnwick::ForgewellFramework {

namespace {
float JoystickLength() {
    return glm::length(Inputs::SteeringInput::Direction());
}
}  // namespace

void CharacterVisualByInput::SetWalkingState(bool b) {
    if (!isWalking && b) OnPlayerCharacterStartWalking.raise();
    // Read again: a listener of the start event may have changed it.
    if (isWalking && !b) {
        OnPlayerCharacterStopWalking.raise();
        onStoppedWalking.invoke();
    }
    if (eng::anim::Animator* a = animator.get()) a->set_bool("Walk", b);
    // Written last, so listeners of the start and stop events still read the previous state.
    isWalking = b;
}

void CharacterVisualByInput::SetHeight(float height) {
    glm::vec3 p = transform().position();
    // The height replaces y and is not added to it, so stepping off ends at y = 0.
    p.y = height;
    transform().set_position(p);
}

void CharacterVisualByInput::on_physics_step() {
    if (isOnTheTreadmill) {
        // With a duration of 0.5 s and a step of 0.02 s the timer grows by 0.04, so the blend
        // takes about 25 steps.
        lerpTimer += eng::time::fixed_delta_time() / treadmillRotationSpeed;
        // The timer keeps growing past 1 while he stays on, so the height needs the cap: 0.5 gives
        // half of it, 3 gives the full height.
        SetHeight(treadmillHeight * std::min(lerpTimer, 1.0f));
        transform().set_rotation(eng::mathf::slerp(rotationWhenEnteredTreadmill, treadmillRotation, lerpTimer));
        return;
    }
    const float m = JoystickLength();
    SetWalkingState(m > minMagnitude);
    // A length of 0.5 with `maxSpeed` 1 plays at half speed. Standing still resets the speed to 1,
    // so the idle pose is not slowed down.
    if (eng::anim::Animator* a = animator.get()) a->set_speed(m > minMagnitude ? m / maxSpeed : 1.0f);
}

void CharacterVisualByInput::SetOnTheTreadmill(bool b, glm::quat rotation) {
    isOnTheTreadmill = b;
    if (b) {
        // A step-off still running would advance the same timer, fight over the pose and finally
        // switch `ChangeRotation` back on while he is on the treadmill.
        if (exitRotateCoroutine) stop_routine(exitRotateCoroutine);
        exitRotateCoroutine = {};
        lerpTimer = 0;
        rotationWhenEnteredTreadmill = transform().rotation();
        SetWalkingState(true);
        if (eng::anim::Animator* a = animator.get()) a->set_speed(1.0f);
        treadmillRotation = rotation;
        // Keeps facing the treadmill while the joystick moves him.
        if (CharacterMovement* m = characterMovement.get()) m->ChangeRotation = false;
    } else {
        exitRotateCoroutine = start_routine(ExitTreadmill(rotation));
    }
}

eng::Routine CharacterVisualByInput::ExitTreadmill(glm::quat target) {
    lerpTimer = 0;
    while (lerpTimer <= 1.0f) {
        co_await eng::next_physics_step();
        lerpTimer += eng::time::fixed_delta_time() / treadmillRotationSpeed;
        SetHeight(treadmillHeight * std::max(1.0f - lerpTimer, 0.0f));
        transform().set_rotation(eng::mathf::slerp(treadmillRotation, target, lerpTimer));
    }
    // Returned only after the turn is over, since a move during the blend would otherwise set its
    // own facing.
    if (CharacterMovement* m = characterMovement.get()) m->ChangeRotation = true;
}

// Raises the stop events if he was walking, so listeners are not left with a walk that never ends.
void CharacterVisualByInput::on_disable() { SetWalkingState(false); }

}  // namespace Tarnwick::ForgewellFramework

using Visual = Tarnwick::ForgewellFramework::CharacterVisualByInput;
WK_COMPONENT(Visual, "Tarnwick.ForgewellFramework.CharacterVisualByInput") {
    f.field("characterControl", &Visual::characterControl);
    f.field("rb", &Visual::rb);
    f.field("animator", &Visual::animator);
    f.field("characterMovement", &Visual::characterMovement);
    f.field("minMagnitude", &Visual::minMagnitude);
    f.field("maxSpeed", &Visual::maxSpeed);
    f.field("treadmillRotationSpeed", &Visual::treadmillRotationSpeed);
    f.field("treadmillHeight", &Visual::treadmillHeight);
    f.field("onStoppedWalking", &Visual::onStoppedWalking);
}
