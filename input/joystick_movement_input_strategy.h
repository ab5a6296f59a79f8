#pragma once
/// The touch-drag joystick: the player drags a finger anywhere on the screen. The centre is where
/// the finger came down; the finger's offset from it (in units of the screen's longer side) becomes
/// a direction with a dead zone, per-axis sensitivity and an optional drifting centre. Readers poll
/// `NormalizedDeltaVector2` (length at most 1; zero when no finger is down).
///
/// It listens to three actions of an action document: a button-like contact action (touch start
/// on started, touch end on canceled), a 2-axis position action in screen pixels (read at each
/// callback) and a 2-axis delta action (touch move on every performed).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/event/event.h"
#include "input/action_subscription.h"
#include "input/input_strategy.h"

namespace eng::input {
class InputAction;
class InputActionAsset;
class InputActionMap;
}  // namespace eng::input

namespace Tarnwick::Inputs {

class InputActionDocument;
class InputMovement;

class JoystickMovementInputStrategy : public InputStrategy {
public:
    enum class SmoothingType : int { None = 0, Lerp = 1, SmoothStep = 2 };
    /// Carries the aspect-corrected offset from the centre.
    using InputDeltaEventHandler = eng::Event<glm::vec2>;

    /// A touch began.
    eng::Event<> OnInputStarted;
    /// The touch moved.
    InputDeltaEventHandler OnInputMoved;
    /// The touch ended.
    eng::Event<> OnInputEnded;

    // Authored.
    eng::Ref<InputActionDocument> inputActionAsset;
    std::string actionMapName;
    std::string touchContactActionName;
    std::string touchPositionActionName;
    std::string touchDeltaActionName;
    /// Offset length below which the normalized direction is zero.
    float inputDeadzone = 0;
    /// Offset (in units of the screen's longer side) that gives full deflection on that axis.
    float xAxisMaxDelta = 0.05f;
    float yAxisMaxDelta = 0.05f;
    /// Let the centre drift towards the finger.
    bool doDriftCenter = false;
    /// Per-axis offset from which the centre drifts.
    float driftThreshold = 0.1f;
    glm::vec2 driftSpeedAlongAxis{0.5f, 0.5f};
    SmoothingType driftSmoothing = SmoothingType::None;
    /// Rate of the Lerp and SmoothStep drift.
    float smoothingFactor = 1;
    /// Drift along the clamped normalized deltas instead of the raw offset.
    bool useNormalizedDrifting = false;

    // Run-time state.
    /// Joystick centre in screen fractions (0 … 1 per axis).
    glm::vec2 inputCenter{0.0f};
    glm::vec2 frameDirectionVector{0.0f};
    glm::vec2 frameDirectionVectorNormalized{0.0f};
    float frameDirectionMagnitude = 0;
    float frameDirectionNormalizedMagnitude = 0;
    float xAxisNormalizedDelta = 0;
    float yAxisNormalizedDelta = 0;
    /// The value the game steers with: the per-axis deflections, length clamped to 1.
    glm::vec2 normalizedDeltaVector2{0.0f};
    /// The same on the ground plane (x, 0, y), length clamped to 1.
    glm::vec3 normalizedDeltaVector3{0.0f};
    float normalizedDeltaMagnitude = 0;
    bool isHoldingDownTap = false;
    glm::vec2 smoothDampVelocity{0.0f};
    /// Touch positions in screen pixels.
    glm::vec2 startPosition{0.0f};
    glm::vec2 currentPosition{0.0f};
    glm::vec2 endPosition{0.0f};
    /// The offset passed to `OnInputMoved`.
    glm::vec2 inputDelta{0.0f};
    eng::input::InputActionMap* actionMap = nullptr;
    eng::input::InputAction* touchDeltaAction = nullptr;
    eng::input::InputAction* touchContactAction = nullptr;
    eng::input::InputAction* touchPositionAction = nullptr;
    eng::Ref<InputMovement> inputMovement;

    glm::vec2 StartPosition() const { return startPosition; }
    glm::vec2 CurrentPosition() const { return currentPosition; }
    glm::vec2 EndPosition() const { return endPosition; }
    glm::vec2 FrameDirectionVector() const { return frameDirectionVector; }
    void SetFrameDirectionVector(glm::vec2 v) { frameDirectionVector = v; }
    glm::vec2 FrameDirectionVectorNormalized() const { return frameDirectionVectorNormalized; }
    void SetFrameDirectionVectorNormalized(glm::vec2 v) { frameDirectionVectorNormalized = v; }
    float FrameDirectionMagnitude() const { return frameDirectionMagnitude; }
    void SetFrameDirectionMagnitude(float v) { frameDirectionMagnitude = v; }
    float FrameDirectionNormalizedMagnitude() const { return frameDirectionNormalizedMagnitude; }
    void SetFrameDirectionNormalizedMagnitude(float v) { frameDirectionNormalizedMagnitude = v; }
    float XAxisNormalizedDelta() const { return xAxisNormalizedDelta; }
    void SetXAxisNormalizedDelta(float v) { xAxisNormalizedDelta = v; }
    float YAxisNormalizedDelta() const { return yAxisNormalizedDelta; }
    void SetYAxisNormalizedDelta(float v) { yAxisNormalizedDelta = v; }
    glm::vec2 NormalizedDeltaVector2() const { return normalizedDeltaVector2; }
    void SetNormalizedDeltaVector2(glm::vec2 v) { normalizedDeltaVector2 = v; }
    glm::vec3 NormalizedDeltaVector3() const { return normalizedDeltaVector3; }
    void SetNormalizedDeltaVector3(glm::vec3 v) { normalizedDeltaVector3 = v; }
    float NormalizedDeltaMagnitude() const { return normalizedDeltaMagnitude; }
    void SetNormalizedDeltaMagnitude(float v) { normalizedDeltaMagnitude = v; }
    bool IsHoldingDownTap() const { return isHoldingDownTap; }
    void SetIsHoldingDownTap(bool v) { isHoldingDownTap = v; }
    bool DoDriftCenter() const { return doDriftCenter; }
    void SetDoDriftCenter(bool v) { doDriftCenter = v; }
    float DriftThreshold() const { return driftThreshold; }
    void SetDriftThreshold(float v) { driftThreshold = v; }
    SmoothingType DriftSmoothing() const { return driftSmoothing; }
    void SetDriftSmoothing(SmoothingType v) { driftSmoothing = v; }
    float SmoothingFactor() const { return smoothingFactor; }
    void SetSmoothingFactor(float v) { smoothingFactor = v; }
    float XAxisMaxDelta() const { return xAxisMaxDelta; }
    void SetXAxisMaxDelta(float v) { xAxisMaxDelta = v; }
    float YAxisMaxDelta() const { return yAxisMaxDelta; }
    void SetYAxisMaxDelta(float v) { yAxisMaxDelta = v; }
    /// The pixel positions divided by the screen's (width, height).
    glm::vec2 StartPositionNormalized() const;
    glm::vec2 CurrentPositionNormalized() const;
    glm::vec2 EndPositionNormalized() const;

    /// Contact started → touch start, delta performed → touch move, contact canceled → touch end.
    void SubscribeToBindings() override;
    /// Removes the three handlers added last.
    void UnsubscribeToBindings() override;
    /// Looks up the map and the three actions by name (missing ones stay null, unreported) and
    /// keeps `inputType` as `inputMovement` when it is an `InputMovement`.
    void Initialize(IInput* inputType) override;
    /// Enables the whole action asset.
    void EnableInput() override;
    /// Disables the whole action asset.
    void DisableInput() override;

    /// The touch callbacks (bound to the actions; public for the input path's own tests).
    void OnTouchStart();
    void OnTouchMove();
    void OnTouchEnd();

private:
    glm::vec2 ReadPosition() const;
    void DriftCenter();
    std::vector<ActionSubscription> startSubscriptions_, moveSubscriptions_, endSubscriptions_;
};

}  // namespace Tarnwick::Inputs
