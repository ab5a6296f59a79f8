/*
 * Passes a component's enable and disable on to its strategy asset, doing nothing when none is
 * set. It also registers the strategy base and the movement and interaction behaviours.
 */
#include "input/input_behaviour.h"

#include "engine/data/fields.h"
#include "input/input_interaction.h"
#include "input/input_movement.h"
#include "input/input_strategy.h"

namespace Tarnwick::Inputs {

void InputBehaviour::SubscribeToBindings() {
    if (InputStrategy* s = inputStrategy.get()) s->SubscribeToBindings();
}

void InputBehaviour::UnsubscribeToBindings() {
    if (InputStrategy* s = inputStrategy.get()) s->UnsubscribeToBindings();
}

void InputBehaviour::Enable() {
    if (InputStrategy* s = inputStrategy.get()) s->EnableInput();
}

void InputBehaviour::Disable() {
    if (InputStrategy* s = inputStrategy.get()) s->DisableInput();
}

void InputBehaviour::Initialize() {
    InputStrategy* s = inputStrategy.get();
    if (s == nullptr) return;
    // Passes itself as owner; a strategy casts this to the behaviour type whose events it raises.
    s->Initialize(this);
    s->EnableInput();
}

void InputBehaviour::on_enable() {
    // Must come before subscribing, because a strategy may look up its actions in Initialize, as
    // the joystick does.
    Initialize();
    if (InputStrategy* s = inputStrategy.get()) s->SubscribeToBindings();
}

void InputBehaviour::on_disable() {
    InputStrategy* s = inputStrategy.get();
    if (s == nullptr) return;
    // Input is switched off while the handlers are still bound, then they are removed.
    s->DisableInput();
    s->UnsubscribeToBindings();
}

}  // namespace Tarnwick::Inputs

namespace in = Tarnwick::Inputs;

WK_ASSET(in::InputStrategy, "Tarnwick.Inputs.InputStrategy") {}
WK_COMPONENT(in::InputBehaviour, "Tarnwick.Inputs.InputBehaviour") {
    f.field("inputStrategy", &in::InputBehaviour::inputStrategy);
}
WK_COMPONENT(in::InputMovement, "Tarnwick.Inputs.InputMovement") { f.base<in::InputBehaviour>(); }
WK_COMPONENT(in::InputInteraction, "Tarnwick.Inputs.InputInteraction") { f.base<in::InputBehaviour>(); }
