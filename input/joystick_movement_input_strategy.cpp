/*
 * Turns a dragged touch into a virtual stick. Contact start fixes a centre, later delta callbacks
 * measure the finger's offset from it and derive a unit direction and a clamped deflection, and
 * contact end zeroes the stick. Positions arrive in pixels, while the centre and offsets are
 * fractions of the screen. Initialize must precede SubscribeToBindings, since it finds the
 * actions. Results are stored for polling and also raised as events, to an InputMovement owner if
 * there is one and on the strategy itself.
 */
#include "input/joystick_movement_input_strategy.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/time/clock.h"
#include "input/input_action_document.h"
#include "input/input_movement.h"

namespace Tarnwick::Inputs {

namespace {
glm::vec2 ScreenSize() { return eng::input::screen().size(); }

template <class V>
V ClampLength(V v, float maxLength) {
    const float length = glm::length(v);
    // Scales both axes alike, so the direction is kept: (1, 1) limited to 1 becomes about (0.71,
    // 0.71). A zero vector is returned before any division.
    return length > maxLength ? v * (maxLength / length) : v;
}

// offset × (1 ÷ maxDelta) clamped to −1 … 1; a zero max delta means full deflection at any offset.
float Deflection(float offset, float maxDelta) {
    // With a max delta of 0.1, an offset of 0.05 gives 0.5 and 0.3 is cut to 1. If both arguments
    // are 0 the product is NaN, which becomes 0.
    const float d = offset * (1.0f / maxDelta);
    return std::isnan(d) ? 0.0f : std::clamp(d, -1.0f, 1.0f);
}

float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Cubic easing with flat ends: t = 0.25 becomes about 0.156, so small steps are slowed
    // further.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace

glm::vec2 JoystickMovementInputStrategy::StartPositionNormalized() const { return startPosition / ScreenSize(); }
glm::vec2 JoystickMovementInputStrategy::CurrentPositionNormalized() const { return currentPosition / ScreenSize(); }
glm::vec2 JoystickMovementInputStrategy::EndPositionNormalized() const { return endPosition / ScreenSize(); }

void JoystickMovementInputStrategy::SubscribeToBindings() {
    using eng::input::ActionPhase;
    // Handlers hold a weak handle: a callback reaching a destroyed strategy does nothing.
    eng::Ref<JoystickMovementInputStrategy> self(this);
    // Each handler has its own list, so that unsubscribing can take the latest one from each.
    AddSubscription(startSubscriptions_, touchContactAction, ActionPhase::started, [self](const auto&) {
        if (auto* s = self.get()) s->OnTouchStart();
    });
    AddSubscription(moveSubscriptions_, touchDeltaAction, ActionPhase::performed, [self](const auto&) {
        if (auto* s = self.get()) s->OnTouchMove();
    });
    AddSubscription(endSubscriptions_, touchContactAction, ActionPhase::canceled, [self](const auto&) {
        if (auto* s = self.get()) s->OnTouchEnd();
    });
}

// Undoes one SubscribeToBindings call; an empty list, as after a failed action lookup, is skipped.
void JoystickMovementInputStrategy::UnsubscribeToBindings() {
    RemoveLastSubscription(startSubscriptions_, inputActionAsset);
    RemoveLastSubscription(moveSubscriptions_, inputActionAsset);
    RemoveLastSubscription(endSubscriptions_, inputActionAsset);
}

void JoystickMovementInputStrategy::Initialize(IInput* inputType) {
    // Cleared first so that a missing document, map or action leaves null rather than a stale
    // pointer.
    actionMap = nullptr;
    touchDeltaAction = touchContactAction = touchPositionAction = nullptr;
    InputActionDocument* document = inputActionAsset.get();
    eng::input::InputActionAsset* asset = document ? document->Asset() : nullptr;
    if (asset != nullptr) actionMap = asset->find_map(actionMapName);
    if (actionMap != nullptr) {
        touchDeltaAction = actionMap->find_action(touchDeltaActionName);
        touchContactAction = actionMap->find_action(touchContactActionName);
        touchPositionAction = actionMap->find_action(touchPositionActionName);
    }
    // Null for an owner that is no InputMovement; the strategy's own events still fire.
    inputMovement = dynamic_cast<InputMovement*>(inputType);
}

void JoystickMovementInputStrategy::EnableInput() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->Asset()) asset->enable();
}

void JoystickMovementInputStrategy::DisableInput() {
    // Disabling reaches the shared asset if it exists, but does not build it.
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->BuiltAsset()) asset->disable();
}

glm::vec2 JoystickMovementInputStrategy::ReadPosition() const {
    return touchPositionAction ? touchPositionAction->read_value_vec2() : glm::vec2(0.0f);
}

void JoystickMovementInputStrategy::OnTouchStart() {
    isHoldingDownTap = true;
    startPosition = ReadPosition();
    currentPosition = ReadPosition();
    // The centre is a screen fraction: a touch at (540, 960) on a 1080 by 1920 screen gives (0.5,
    // 0.5).
    inputCenter = startPosition / ScreenSize();
    if (InputMovement* owner = inputMovement.get()) owner->OnInputStarted.raise();
    OnInputStarted.raise();
}

void JoystickMovementInputStrategy::OnTouchMove() {
    // Delta callbacks without a contact have no centre to measure from.
    if (!isHoldingDownTap) return;
    const glm::vec2 size = ScreenSize();
    // The offset of the position recorded by the previous callback: one callback behind the finger.
    inputDelta = currentPosition / size - inputCenter;
    currentPosition = ReadPosition();
    // Rescales the shorter side so that equal finger travel counts equally on both axes. On 1920
    // by 1080, 108 pixels upward is 0.1 of the height, times 0.5625 is 0.05625, the same as 108
    // pixels across.
    if (size.x > size.y) {
        inputDelta.y *= size.y / size.x;
    } else {
        inputDelta.x *= size.x / size.y;
    }

    frameDirectionVector = inputDelta;
    frameDirectionMagnitude = glm::length(frameDirectionVector);
    // The second test prevents division by zero when the deadzone is 0. The deadzone affects just
    // this unit direction; the deflections below come from the unfiltered vector.
    frameDirectionVectorNormalized = frameDirectionMagnitude < inputDeadzone || frameDirectionMagnitude <= 1e-5f
                                         ? glm::vec2(0.0f)
                                         : frameDirectionVector / frameDirectionMagnitude;
    frameDirectionNormalizedMagnitude = glm::length(frameDirectionVectorNormalized);

    xAxisNormalizedDelta = Deflection(frameDirectionVector.x, xAxisMaxDelta);
    yAxisNormalizedDelta = Deflection(frameDirectionVector.y, yAxisMaxDelta);
    // Each axis is already within -1 to 1, but a diagonal could reach length 1.41, so the pair is
    // limited as well.
    normalizedDeltaVector2 = ClampLength(glm::vec2(xAxisNormalizedDelta, yAxisNormalizedDelta), 1.0f);
    // The same stick laid on the ground plane: screen y goes into z.
    normalizedDeltaVector3 = ClampLength(glm::vec3(xAxisNormalizedDelta, 0.0f, yAxisNormalizedDelta), 1.0f);
    normalizedDeltaMagnitude = glm::length(normalizedDeltaVector2);

    if (InputMovement* owner = inputMovement.get())
        if (owner->OnInputMoved.has_listeners()) owner->OnInputMoved.raise(frameDirectionVectorNormalized);
    OnInputMoved.raise(inputDelta);

    // Runs after the events, so a moved centre first shows in the next callback's offset.
    DriftCenter();
}

void JoystickMovementInputStrategy::DriftCenter() {
    if (!doDriftCenter) return;
    // One axis reaching the threshold is enough for both to drift.
    if (!(std::abs(frameDirectionVector.x) >= driftThreshold || std::abs(frameDirectionVector.y) >= driftThreshold))
        return;
    const float dt = eng::time::delta_time();
    const glm::vec2 direction = useNormalizedDrifting ? normalizedDeltaVector2 : frameDirectionVector;
    // The target lies ahead of the centre in the drag direction, so the centre trails after the
    // finger.
    const glm::vec2 target = inputCenter + direction * driftSpeedAlongAxis;
    switch (driftSmoothing) {
        case SmoothingType::Lerp: {
            // A factor of 5 at 0.02 s gives t = 0.1, a tenth of the way; the clamp stops a long
            // frame from overshooting the target.
            const float t = std::clamp(smoothingFactor * dt, 0.0f, 1.0f);
            inputCenter = inputCenter + (target - inputCenter) * t;
            break;
        }
        case SmoothingType::SmoothStep:
            // The same t = 0.1 is eased to 0.028 here, so this drifts much more slowly than Lerp
            // at small steps.
            inputCenter.x = SmoothStep(inputCenter.x, target.x, smoothingFactor * dt);
            inputCenter.y = SmoothStep(inputCenter.y, target.y, smoothingFactor * dt);
            break;
        case SmoothingType::None:
        default:
            // Always the raw offset, whatever useNormalizedDrifting says.
            inputCenter += dt * driftSpeedAlongAxis * frameDirectionVector;
            break;
    }
    // Keeps the centre on the screen however long the drag goes on.
    inputCenter = glm::clamp(inputCenter, glm::vec2(0.0f), glm::vec2(1.0f));
}

// Zeroes the stick before raising the end events, so a listener that polls the deflection vectors
// already sees it at rest.
void JoystickMovementInputStrategy::OnTouchEnd() {
    isHoldingDownTap = false;
    inputCenter = glm::vec2(0.0f);
    frameDirectionVectorNormalized = glm::vec2(0.0f);
    frameDirectionVector = glm::vec2(0.0f);
    normalizedDeltaVector2 = glm::vec2(0.0f);
    smoothDampVelocity = glm::vec2(0.0f);
    normalizedDeltaVector3 = glm::vec3(0.0f);
    frameDirectionMagnitude = 0;
    frameDirectionNormalizedMagnitude = 0;
    xAxisNormalizedDelta = 0;
    yAxisNormalizedDelta = 0;
    // Read once the contact is over, so it holds whatever the position action reports then, or
    // zero without that action.
    endPosition = ReadPosition();
    if (InputMovement* owner = inputMovement.get()) owner->OnInputEnded.raise();
    OnInputEnded.raise();
}

}  // namespace Tarnwick::Inputs

namespace in = Tarnwick::Inputs;
using Joy = in::JoystickMovementInputStrategy;

WK_ENUM_NAMES(Joy::SmoothingType, "None", "Lerp", "SmoothStep");

// Registers the authored settings; run-time values such as inputCenter are not data fields.
WK_ASSET(Joy, "Tarnwick.Inputs.JoystickMovementInputStrategy") {
    f.field("inputActionAsset", &Joy::inputActionAsset);
    f.field("actionMapName", &Joy::actionMapName);
    f.field("touchContactActionName", &Joy::touchContactActionName);
    f.field("touchPositionActionName", &Joy::touchPositionActionName);
    f.field("touchDeltaActionName", &Joy::touchDeltaActionName);
    f.field("inputDeadzone", &Joy::inputDeadzone);
    f.field("xAxisMaxDelta", &Joy::xAxisMaxDelta);
    f.field("yAxisMaxDelta", &Joy::yAxisMaxDelta);
    f.field("doDriftCenter", &Joy::doDriftCenter);
    f.field("driftThreshold", &Joy::driftThreshold);
    f.field("driftSpeedAlongAxis", &Joy::driftSpeedAlongAxis);
    f.field("driftSmoothing", &Joy::driftSmoothing);
    f.field("smoothingFactor", &Joy::smoothingFactor);
    f.field("useNormalizedDrifting", &Joy::useNormalizedDrifting);
}
