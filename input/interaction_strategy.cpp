/*
 * Relays the three phases of one named input action to the events of an InputInteraction.
 * Initialize stores the owner, SubscribeToBindings finds the action and adds the handlers, and the
 * enable calls act on the whole asset, which other strategies on the same document share.
 */
#include "input/interaction_strategy.h"

#include "engine/data/fields.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "input/input_action_document.h"
#include "input/input_interaction.h"

namespace Tarnwick::Inputs {

// An owner of another type gives null, and the handlers then raise nothing.
void InteractionStrategy::Initialize(IInput* inputType) { inputInteraction = dynamic_cast<InputInteraction*>(inputType); }

void InteractionStrategy::SubscribeToBindings() {
    using eng::input::ActionPhase;
    // Cleared first so that a failed lookup leaves no pointer from an earlier asset.
    playerMap = nullptr;
    interactionAction = nullptr;
    InputActionDocument* document = inputActionAsset.get();
    eng::input::InputActionAsset* asset = document ? document->Asset() : nullptr;
    if (asset != nullptr) playerMap = asset->find_map(actionMap);
    if (playerMap != nullptr) interactionAction = playerMap->find_action(action);

    // The handlers check this handle when called, so they do nothing once the strategy is gone.
    eng::Ref<InteractionStrategy> self(this);
    // A null action is accepted here: AddSubscription then adds and records nothing.
    AddSubscription(subscriptions_, interactionAction, ActionPhase::started, [self](const auto&) {
        if (auto* s = self.get())
            if (InputInteraction* owner = s->inputInteraction.get()) owner->OnStartInteraction.raise();
    });
    AddSubscription(subscriptions_, interactionAction, ActionPhase::performed, [self](const auto&) {
        if (auto* s = self.get())
            if (InputInteraction* owner = s->inputInteraction.get()) owner->OnInteracting.raise();
    });
    AddSubscription(subscriptions_, interactionAction, ActionPhase::canceled, [self](const auto&) {
        if (auto* s = self.get())
            if (InputInteraction* owner = s->inputInteraction.get()) owner->OnStopInteracting.raise();
    });
}

void InteractionStrategy::UnsubscribeToBindings() { RemoveAllSubscriptions(subscriptions_, inputActionAsset); }

void InteractionStrategy::EnableInput() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->Asset()) asset->enable();
}

void InteractionStrategy::DisableInput() {
    // Uses BuiltAsset so that switching off never parses the document just to disable it.
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->BuiltAsset()) asset->disable();
}

}  // namespace Tarnwick::Inputs

using Interact = Tarnwick::Inputs::InteractionStrategy;
WK_ASSET(Interact, "Tarnwick.Inputs.InteractionStrategy") {
    f.field("actionMap", &Interact::actionMap);
    f.field("action", &Interact::action);
    f.field("inputActionAsset", &Interact::inputActionAsset);
}
