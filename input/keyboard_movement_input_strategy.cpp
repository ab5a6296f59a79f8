/*
 * Turns a two-axis keyboard action into the start, move and end events of an InputMovement owner.
 * Initialize has to come before SubscribeToBindings, because it finds the action that the
 * subscriptions attach to and the owner that the handlers report to. The handlers raise nothing
 * when there is no such owner.
 */
#include "input/keyboard_movement_input_strategy.h"

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/platform/log.h"
#include "input/input_action_document.h"
#include "input/input_movement.h"

namespace Tarnwick::Inputs {

void KeyboardMovementInputStrategy::Initialize(IInput* inputType) {
    // Both pointers are cleared first, so a repeated call whose lookup fails leaves null and not
    // the result of an earlier call.
    actionMap = nullptr;
    movementAction = nullptr;
    InputActionDocument* document = inputActionAsset.get();
    eng::input::InputActionAsset* asset = document ? document->Asset() : nullptr;
    if (asset != nullptr) actionMap = asset->find_map(actionMapName);
    if (actionMap != nullptr) movementAction = actionMap->find_action(movementActionName);
    // The cast gives null for a null inputType as well as for another IInput type.
    inputMovement = dynamic_cast<InputMovement*>(inputType);
    if (!inputMovement) eng::log::error("[KeyboardMovementInputStrategy] " + name() + ": needs an InputMovement owner");
}

void KeyboardMovementInputStrategy::SubscribeToBindings() {
    using eng::input::ActionPhase;
    // The callbacks hold a Ref and check it when they fire, so one that no longer yields the
    // strategy does nothing.
    eng::Ref<KeyboardMovementInputStrategy> self(this);
    AddSubscription(subscriptions_, movementAction, ActionPhase::started, [self](const auto& c) {
        if (auto* s = self.get()) s->OnStarted(c);
    });
    AddSubscription(subscriptions_, movementAction, ActionPhase::performed, [self](const auto& c) {
        if (auto* s = self.get()) s->OnPerformed(c);
    });
    AddSubscription(subscriptions_, movementAction, ActionPhase::canceled, [self](const auto& c) {
        if (auto* s = self.get()) s->OnCanceled(c);
    });
}

void KeyboardMovementInputStrategy::UnsubscribeToBindings() { RemoveAllSubscriptions(subscriptions_, inputActionAsset); }

void KeyboardMovementInputStrategy::EnableInput() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->Asset()) asset->enable();
}

void KeyboardMovementInputStrategy::DisableInput() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->BuiltAsset()) asset->disable();
}

void KeyboardMovementInputStrategy::OnStarted(const eng::input::CallbackContext&) {
    if (InputMovement* owner = inputMovement.get()) owner->OnInputStarted.raise();
}

void KeyboardMovementInputStrategy::OnPerformed(const eng::input::CallbackContext& context) {
    const glm::vec2 value = context.read_value_vec2();
    const float length = glm::length(value);
    // A diagonal (1, 1) has length 1.414 and is sent as about (0.707, 0.707), so it is no stronger
    // than a straight move; a near-zero value is sent as zero instead of being divided by its
    // length.
    if (InputMovement* owner = inputMovement.get())
        owner->OnInputMoved.raise(length > 1e-5f ? value / length : glm::vec2(0.0f));
}

void KeyboardMovementInputStrategy::OnCanceled(const eng::input::CallbackContext& context) {
    // The squared length is compared with 1e-10, which is a length of 1e-5, the threshold
    // OnPerformed uses too.
    const glm::vec2 value = context.read_value_vec2();
    // Only once the keys are back at rest.
    if (glm::dot(value, value) >= 1e-10f) return;
    if (InputMovement* owner = inputMovement.get()) owner->OnInputEnded.raise();
}

}  // namespace Tarnwick::Inputs

using Keys = Tarnwick::Inputs::KeyboardMovementInputStrategy;
WK_ASSET(Keys, "Tarnwick.Inputs.KeyboardMovementInputStrategy") {
    f.field("inputActionAsset", &Keys::inputActionAsset);
    f.field("actionMapName", &Keys::actionMapName);
    f.field("movementActionName", &Keys::movementActionName);
}
