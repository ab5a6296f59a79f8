#pragma once
/// An interaction from one action: started, performed and canceled reach the `InputInteraction`
/// owner's start, interacting and stop events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "input/action_subscription.h"
#include "input/input_strategy.h"

namespace eng::input {
class InputAction;
class InputActionMap;
}  // namespace eng::input

namespace Tarnwick::Inputs {

class InputActionDocument;
class InputInteraction;

class InteractionStrategy : public InputStrategy {
public:
    // Authored.
    /// The map's name.
    std::string actionMap;
    /// The action's name.
    std::string action;
    eng::Ref<InputActionDocument> inputActionAsset;
    // Looked up by `SubscribeToBindings`.
    eng::input::InputActionMap* playerMap = nullptr;
    eng::input::InputAction* interactionAction = nullptr;
    eng::Ref<InputInteraction> inputInteraction;

    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;
    void Initialize(IInput* inputType) override;
    void EnableInput() override;
    void DisableInput() override;

private:
    std::vector<ActionSubscription> subscriptions_;
};

}  // namespace Tarnwick::Inputs
