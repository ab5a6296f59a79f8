#pragma once
/// Movement from a 2-axis keyboard action (arrow keys and WASD on a 2D composite): started,
/// performed with the normalized value, and ended once the keys are back at rest. It reports to an
/// `InputMovement` owner only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "input/action_subscription.h"
#include "input/input_strategy.h"

namespace eng::input {
class InputAction;
class InputActionMap;
class CallbackContext;
}  // namespace eng::input

namespace Tarnwick::Inputs {

class InputActionDocument;
class InputMovement;

class KeyboardMovementInputStrategy : public InputStrategy {
public:
    // Authored.
    eng::Ref<InputActionDocument> inputActionAsset;
    std::string actionMapName;
    std::string movementActionName;
    // Looked up by `Initialize`.
    eng::input::InputActionMap* actionMap = nullptr;
    eng::input::InputAction* movementAction = nullptr;
    eng::Ref<InputMovement> inputMovement;

    /// started → `OnInputStarted`, performed → `OnInputMoved(value normalized)`, canceled →
    /// `OnInputEnded` when the value is at rest.
    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;
    void Initialize(IInput* inputType) override;
    void EnableInput() override;
    void DisableInput() override;

private:
    void OnStarted(const eng::input::CallbackContext& context);
    void OnPerformed(const eng::input::CallbackContext& context);
    void OnCanceled(const eng::input::CallbackContext& context);
    std::vector<ActionSubscription> subscriptions_;
};

}  // namespace Tarnwick::Inputs
