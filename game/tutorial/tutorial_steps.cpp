/*
 * Each behaviour here waits for one kind of game event and then moves the tutorial on.
 * StepSubscribeEvents and StepUnsubscribeEvents add and remove the same handler, and the handler
 * decides whether the event counts. Most handlers accept it only while their own step is active.
 * Collecting wool and buying a tile go through CatchUp instead, which also passes the steps before
 * them when the player is ahead. Serving a client is checked one frame after the trade.
 */
#include "game/tutorial/tutorial_steps.h"

#include "economy/currency.h"
#include "economy/tile_buyer.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/player_control_changer.h"
#include "game/spline_queue.h"
#include "game/tutorial/first_customer.h"
#include "game/tutorial/step_registers.h"
#include "input/joystick_input_manager_new_input_system.h"
#include "input/joystick_movement_input_strategy.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trade_tick_info.h"

namespace Tarnwick::Woldkeep::Tutorial {

using ForgewellFramework::ResourceHolder;
using ForgewellFramework::ResourceTrader;
using ForgewellFramework::TradeTickInfo;

// Finishes the behaviour's step even if the tutorial hasn't reached it. A completed step is left
// alone, so repeated events do no harm, and an active one needs a single Next. If the third step
// is reached while the first is active, Next is called three times, given that each call completes
// one step.
void CatchUp(Tutorials::StepBehaviour& behaviour) {
    Tutorials::Step* own = behaviour.step.get();
    if (own == nullptr || own->IsComplete()) return;
    if (own->IsActive()) {
        behaviour.Next();
        return;
    }
    // Not reached yet: every earlier step is passed. Bounded by the step count, so a tutorial that
    // does not list the step cannot spin.
    Tutorials::Tutorial* tutorial = own->GetTutorial();
    // With 6 steps the limit is 7 calls. A step without a tutorial gets 0, so nothing is advanced.
    const int limit = tutorial != nullptr ? static_cast<int>(tutorial->Steps().size()) + 1 : 0;
    for (int i = 0; i < limit && !own->IsComplete(); ++i)
        behaviour.Next();
}

// WaitForInputsStep ---------------------------------------------------------------------------

bool WaitForInputsStep::hasJoystick() const {
    return Inputs::JoystickInputManagerNewInputSystem::Joystick() != nullptr;
}

// The joystick may not exist yet. If it does, its event is hooked up directly; if not, a routine
// waits for it and does the same.
void WaitForInputsStep::StepSubscribeEvents() {
    if (Inputs::JoystickMovementInputStrategy* j = Inputs::JoystickInputManagerNewInputSystem::Joystick()) {
        joystick_ = eng::Ref<Inputs::JoystickMovementInputStrategy>(j);
        j->OnInputStarted.add(this, &WaitForInputsStep::Input);
    } else {
        start_routine(WaitForJoystick());
    }
}

eng::Routine WaitForInputsStep::WaitForJoystick() {
    // Checks once per frame. Nothing suspends between the last check and the fetch below, so `j`
    // is not null there.
    while (Inputs::JoystickInputManagerNewInputSystem::Joystick() == nullptr)
        co_await eng::next_frame();
    Inputs::JoystickMovementInputStrategy* j = Inputs::JoystickInputManagerNewInputSystem::Joystick();
    joystick_ = eng::Ref<Inputs::JoystickMovementInputStrategy>(j);
    j->OnInputStarted.add(this, &WaitForInputsStep::Input);
}

void WaitForInputsStep::StepUnsubscribeEvents() {
    // Uses the joystick that was subscribed to, not the current one, which may differ. The
    // reference is empty if none had appeared.
    if (Inputs::JoystickMovementInputStrategy* j = joystick_.get())
        j->OnInputStarted.remove(this, &WaitForInputsStep::Input);
    joystick_ = {};
}

void WaitForInputsStep::Input() {
    if (!gotToFirstInput) {
        // Set before raising, so input arriving during the event can't announce a first input
        // again. This happens whether or not the step is active.
        gotToFirstInput = true;
        OnPlayerFirstInput.raise();
    }
    if (step && step->IsActive()) Next();
}

// GoToDogStep ---------------------------------------------------------------------------------

void GoToDogStep::StepSubscribeEvents() {
    PlayerControlChanger::OnFocusChangedToDog.add(this, &GoToDogStep::FocusedDog);
}
void GoToDogStep::StepUnsubscribeEvents() {
    PlayerControlChanger::OnFocusChangedToDog.remove(this, &GoToDogStep::FocusedDog);
}
void GoToDogStep::FocusedDog() {
    // Switching to the dog before this step is active doesn't count; the player has to switch
    // again.
    if (step && step->IsActive()) Next();
}

// TakeSheepToShaveStep ------------------------------------------------------------------------

void TakeSheepToShaveStep::StepSubscribeEvents() {
    SplineQueue::OnAnyUnitEntered.add(this, &TakeSheepToShaveStep::Entered);
}
void TakeSheepToShaveStep::StepUnsubscribeEvents() {
    SplineQueue::OnAnyUnitEntered.remove(this, &TakeSheepToShaveStep::Entered);
}
void TakeSheepToShaveStep::Entered(eng::SplineFollower* /*unit*/) {
    // Sheep that enter a queue before the step is active are not counted.
    if (!step || !step->IsActive()) return;
    // Equality makes Next run once: with a target of 3, the third entry triggers it, and a fourth
    // makes the count 4 and does nothing.
    if (++currentSheepNumber == targetSheepNumber) Next();
}

// GoToTreadmillStep ---------------------------------------------------------------------------

void GoToTreadmillStep::StepSubscribeEvents() {
    // This event comes from SendEventOnHolderChanged, so only holders watched by such a component
    // can complete the step.
    SendEventOnHolderChanged::OnAnyHolderFull.add(this, &GoToTreadmillStep::HolderFull);
}
void GoToTreadmillStep::StepUnsubscribeEvents() {
    SendEventOnHolderChanged::OnAnyHolderFull.remove(this, &GoToTreadmillStep::HolderFull);
}
void GoToTreadmillStep::HolderFull(ResourceHolder* /*holder*/) {
    // The holder isn't checked: whichever one fills up while the step is active completes it.
    if (step && step->IsActive()) Next();
}

// CollectWoolStep -----------------------------------------------------------------------------

void CollectWoolStep::StepSubscribeEvents() {
    SendEventOnHolderChanged::OnAnyChanged.add(this, &CollectWoolStep::Changed);
}
void CollectWoolStep::StepUnsubscribeEvents() {
    SendEventOnHolderChanged::OnAnyChanged.remove(this, &CollectWoolStep::Changed);
}
void CollectWoolStep::Changed(ResourceHolder* holder) {
    // Other watched holders raise this event too, so only one whose object is tagged "Player" is
    // considered.
    if (holder == nullptr || holder->scene_object().tag() != "Player") return;
    // The count must match exactly: with a target of 5, a change that leaves 4 or 6 is ignored,
    // while dropping from 6 to 5 counts.
    if (holder->CurrentResources().GetResourceCount(targetResource) != targetQuantity) return;
    // Wool may be gathered ahead of the instructions, so earlier steps are passed as well.
    CatchUp(*this);
}

// LookAtClientStep ----------------------------------------------------------------------------

void LookAtClientStep::StepSubscribeEvents() {
    ClientFocusedCamera::OnFinishedLookingAtClient.add(this, &LookAtClientStep::Finished);
}
void LookAtClientStep::StepUnsubscribeEvents() {
    ClientFocusedCamera::OnFinishedLookingAtClient.remove(this, &LookAtClientStep::Finished);
}
void LookAtClientStep::Finished() {
    // The event is static and carries no data, so the active step is the only condition.
    if (step && step->IsActive()) Next();
}

// GoToClientStep ------------------------------------------------------------------------------

void GoToClientStep::StepSubscribeEvents() {
    ResourceTrader::OnTick.add(this, &GoToClientStep::Tick);
}
void GoToClientStep::StepUnsubscribeEvents() {
    ResourceTrader::OnTick.remove(this, &GoToClientStep::Tick);
}
void GoToClientStep::Tick(TradeTickInfo* tick) {
    // Ticks are ignored while this component is disabled, so no routine is started on it then.
    if (tick == nullptr || !is_active_and_enabled()) return;
    // Giver and receiver are handed over as references held by the routine, so it doesn't need
    // `tick` after the wait.
    start_routine(CheckNextFrame(tick->giver, tick->receiver));
}
eng::Routine GoToClientStep::CheckNextFrame(eng::Ref<ResourceHolder> giver,
                                            eng::Ref<ResourceHolder> receiver) {
    // The holders are read one frame after the tick, so the outcome of the trade is seen rather
    // than a state in the middle of it. Either may have gone by then, hence the check that
    // follows.
    co_await eng::next_frame();
    if (!giver || !receiver) co_return;
    // Both conditions matter: the receiver has to be full, and the giver has to be the player, so
    // trades between other holders don't count.
    if (receiver->IsFull() && giver->scene_object().tag() == "Player") Next();
}

// ExpandFarmStep ------------------------------------------------------------------------------

void ExpandFarmStep::StepSubscribeEvents() {
    ForgewellFramework::TileBuyer::OnAnyTileBought.add(this, &ExpandFarmStep::TileBought);
}
void ExpandFarmStep::StepUnsubscribeEvents() {
    ForgewellFramework::TileBuyer::OnAnyTileBought.remove(this, &ExpandFarmStep::TileBought);
}
void ExpandFarmStep::TileBought(ForgewellFramework::Tile* /*tile*/) {
    // Any tile counts, and buying one early passes the steps before this one.
    CatchUp(*this);
}

}  // namespace Tarnwick::Woldkeep::Tutorial

namespace T = Tarnwick::Woldkeep::Tutorial;
using Tarnwick::Tutorials::StepBehaviour;

WK_COMPONENT(T::WaitForInputsStep, "Tarnwick.Woldkeep.Tutorial.WaitForInputsStep") {
    f.base<StepBehaviour>();
}
WK_COMPONENT(T::GoToDogStep, "Tarnwick.Woldkeep.Tutorial.GoToDogStep") {
    f.base<StepBehaviour>();
}
// Only the target is registered; `currentSheepNumber` is a running count.
WK_COMPONENT(T::TakeSheepToShaveStep, "Tarnwick.Woldkeep.Tutorial.TakeSheepToShaveStep") {
    f.base<StepBehaviour>();
    f.field("targetSheepNumber", &T::TakeSheepToShaveStep::targetSheepNumber);
}
WK_COMPONENT(T::GoToTreadmillStep, "Tarnwick.Woldkeep.Tutorial.GoToTreadmillStep") {
    f.base<StepBehaviour>();
}
WK_COMPONENT(T::CollectWoolStep, "Tarnwick.Woldkeep.Tutorial.CollectWoolStep") {
    f.base<StepBehaviour>();
    f.field("targetResource", &T::CollectWoolStep::targetResource);
    f.field("targetQuantity", &T::CollectWoolStep::targetQuantity);
}
WK_COMPONENT(T::LookAtClientStep, "Tarnwick.Woldkeep.Tutorial.LookAtClientStep") {
    f.base<StepBehaviour>();
}
WK_COMPONENT(T::GoToClientStep, "Tarnwick.Woldkeep.Tutorial.GoToClientStep") {
    f.base<StepBehaviour>();
}
WK_COMPONENT(T::ExpandFarmStep, "Tarnwick.Woldkeep.Tutorial.ExpandFarmStep") {
    f.base<StepBehaviour>();
}
