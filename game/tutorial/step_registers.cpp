/*
 * Turns game events into tutorial progress. Each component subscribes when it is created or
 * started, and its handler then calls Next on a referenced step, adds one to that step's progress,
 * or raises a further event for other tutorial code. Components that listen to a particular object
 * mostly keep a second reference, `subscribed_`, so that the handler is later removed from the
 * object it was added to, even if the public field has changed meanwhile. Handlers that drive a
 * step do nothing when its reference is empty.
 */
#include "game/tutorial/step_registers.h"

#include "characters/consumer_spawner.h"
#include "economy/coin_spawner.h"
#include "economy/tile.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "foundation/generic_coroutines.h"
#include "game/woldkeep.h"
#include "resources/resource_holder.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ConsumerSpawner;
using ForgewellFramework::ResourceHolder;

// SellWoolStepRegister ------------------------------------------------------------------------

void SellWoolStepRegister::on_create() {
    // Both events are static, so the first full customer or collected pile anywhere counts. Each
    // subscription has its own flag because the two handlers drop out independently.
    ConsumerSpawner::OnConsumerFull.add(this, &SellWoolStepRegister::ConsumerFull);
    CoinSpawner::OnAllCoinsGrabbed.add(this, &SellWoolStepRegister::AllCoinsGrabbed);
    listeningFull_ = listeningCoins_ = true;
}

void SellWoolStepRegister::on_destroy() {
    // A handler that has already fired removed itself and cleared its flag, so only subscriptions
    // still held are removed here.
    if (listeningFull_) ConsumerSpawner::OnConsumerFull.remove(this, &SellWoolStepRegister::ConsumerFull);
    if (listeningCoins_) CoinSpawner::OnAllCoinsGrabbed.remove(this, &SellWoolStepRegister::AllCoinsGrabbed);
    listeningFull_ = listeningCoins_ = false;
}

void SellWoolStepRegister::ConsumerFull(eng::SceneObject* /*consumer*/) {
    if (!listeningFull_) return;
    eng::log::info("Consumer Full");
    // The flag is cleared and the handler removed before Next runs. If Next led to the same event
    // being raised again, the guard above would stop a second advance.
    listeningFull_ = false;
    ConsumerSpawner::OnConsumerFull.remove(this, &SellWoolStepRegister::ConsumerFull);
    if (Tutorials::Step* s = sellWoolStep.get()) s->Next();
}

// One-shot in the same way as ConsumerFull, but with its own flag, so it doesn't wait for the sale
// to have been counted.
void SellWoolStepRegister::AllCoinsGrabbed() {
    if (!listeningCoins_) return;
    eng::log::info("All coins grabbed");
    listeningCoins_ = false;
    CoinSpawner::OnAllCoinsGrabbed.remove(this, &SellWoolStepRegister::AllCoinsGrabbed);
    if (Tutorials::Step* s = collectCoinsStep.get()) s->Next();
}

// CollectWoolStepRegister ---------------------------------------------------------------------

void CollectWoolStepRegister::on_create() {
    Woldkeep* herder = eng::World::current().find_first<Woldkeep>();
    // The herder and its holder must already exist at this point, as the lookup isn't repeated.
    // Without them nothing is subscribed and no wool is counted.
    if (herder == nullptr || !herder->holder) {
        eng::log::warning("[CollectWoolStepRegister] '" + name() +
                          "': the scene has no herder with a holder.");
        return;
    }
    // The found holder replaces any earlier value and is also the reference used to unsubscribe,
    // so reassigning it later would leave the handler on the old holder.
    woldkeepHolder = herder->holder;
    woldkeepHolder->OnCurrentResourcesChangedAdding.add(this, &CollectWoolStepRegister::Added);
}

void CollectWoolStepRegister::on_destroy() {
    if (ResourceHolder* h = woldkeepHolder.get())
        h->OnCurrentResourcesChangedAdding.remove(this, &CollectWoolStepRegister::Added);
}

void CollectWoolStepRegister::Added(ResourceHolder* /*holder*/) {
    // One call counts as one, whatever amount was added: progress 2 becomes 3.
    if (Tutorials::Step* s = collectWoolStep.get()) s->SetProgress(s->Progress() + 1);
}

// BuyTileStepRegister -------------------------------------------------------------------------

void BuyTileStepRegister::on_create() {
    // Not one-shot: the handler stays until the component is destroyed and calls Next for every
    // tile built.
    ForgewellFramework::Tile::OnTileBuilt.add(this, &BuyTileStepRegister::TileBuilt);
}
void BuyTileStepRegister::on_destroy() {
    ForgewellFramework::Tile::OnTileBuilt.remove(this, &BuyTileStepRegister::TileBuilt);
}
void BuyTileStepRegister::TileBuilt(ForgewellFramework::Tile* /*tile*/) {
    if (Tutorials::Step* s = buyTileStep.get()) s->Next();
}

// StepFinisherTrigger -------------------------------------------------------------------------

void StepFinisherTrigger::on_create() {
    if (ForgewellFramework::TriggerEventSender* t = trigger.get()) {
        // Remembers the trigger actually subscribed to; on_destroy relies on this rather than on
        // `trigger`.
        subscribed_ = trigger;
        t->OnEnter.add(this, &StepFinisherTrigger::Entered);
    }
}
void StepFinisherTrigger::on_destroy() {
    if (ForgewellFramework::TriggerEventSender* t = subscribed_.get())
        t->OnEnter.remove(this, &StepFinisherTrigger::Entered);
    subscribed_ = {};
}
void StepFinisherTrigger::Entered(eng::Collider& /*other*/) {
    Tutorials::Step* s = step.get();
    if (s == nullptr) return;
    // The collider isn't examined, so whatever enters counts. With the flag set, an entry moves
    // progress from 1 to 2, for example; otherwise it calls Next directly.
    if (countProgressInsteadOfStepNext)
        s->SetProgress(s->Progress() + 1);
    else
        s->Next();
}

// TimedStep -----------------------------------------------------------------------------------

void TimedStep::on_create() {
    if (Tutorials::Step* s = step.get()) {
        subscribed_ = step;
        // A start raised before this subscription isn't noticed, so the step must not start
        // earlier than this component is created.
        s->OnStart.add(this, &TimedStep::Started);
    }
}
void TimedStep::on_destroy() {
    if (Tutorials::Step* s = subscribed_.get()) s->OnStart.remove(this, &TimedStep::Started);
    subscribed_ = {};
}
void TimedStep::Started() {
    // The callback captures this copy of the reference, so changing `step` during the wait doesn't
    // alter which step is finished. The reference is tested again when the time is up.
    eng::Ref<Tutorials::Step> s = step;
    Utils::GenericCoroutines::DoAfterTime(
        time,
        [s] {
            if (s) s->Next();
        },
        eng::Ref<eng::Component>(this));
}

// StepTarget ----------------------------------------------------------------------------------

void StepTarget::on_create() {
    if (Tutorials::Step* s = step.get()) {
        subscribed_ = step;
        s->OnStart.add(this, &StepTarget::Started);
    }
}
void StepTarget::on_destroy() {
    if (Tutorials::Step* s = subscribed_.get()) s->OnStart.remove(this, &StepTarget::Started);
    subscribed_ = {};
}
void StepTarget::Started() {
    // Sends this object's own transform, so the component belongs on the object to be pointed at.
    // TutorialPointingArrowListener receives it as its new target.
    OnStepStarted.raise(&transform());
}

// SendEventOnHolderChanged --------------------------------------------------------------------

void SendEventOnHolderChanged::on_start() {
    // Subscribes at start rather than at creation, so a holder assigned in between is still picked
    // up.
    if (ResourceHolder* h = holder.get()) {
        subscribed_ = holder;
        h->OnCurrentResourcesChanged.add(this, &SendEventOnHolderChanged::Changed);
    }
}
void SendEventOnHolderChanged::on_destroy() {
    if (ResourceHolder* h = subscribed_.get())
        h->OnCurrentResourcesChanged.remove(this, &SendEventOnHolderChanged::Changed);
    subscribed_ = {};
}
void SendEventOnHolderChanged::Changed(ResourceHolder* changed) {
    // Fullness compares totals, not each resource: a capacity of 3 of one kind and 2 of another is
    // full at 5 items. An empty holder with zero capacity also passes.
    if (changed != nullptr && changed->CurrentResources().GetTotalResourceCount() ==
                                  changed->MaxCapacity().GetTotalResourceCount()) {
        // The full events go out before the general change event, so GoToTreadmillStep reacts
        // before CollectWoolStep to the same change.
        OnAnyHolderFull.raise(changed);
        OnHolderFull.raise(changed);
    }
    // Raised for every change, even with a null holder, so listeners must check the pointer
    // themselves.
    OnAnyChanged.raise(changed);
}

}  // namespace Tarnwick::Woldkeep

using namespace Tarnwick::Woldkeep;

WK_COMPONENT(SellWoolStepRegister, "Tarnwick.Woldkeep.SellWoolStepRegister") {
    f.field("sellWoolStep", &SellWoolStepRegister::sellWoolStep);
    f.field("collectCoinsStep", &SellWoolStepRegister::collectCoinsStep);
}
// `woldkeepHolder` is not registered here because on_create fills it from the scene.
WK_COMPONENT(CollectWoolStepRegister, "Tarnwick.Woldkeep.CollectWoolStepRegister") {
    f.field("collectWoolStep", &CollectWoolStepRegister::collectWoolStep);
}
WK_COMPONENT(BuyTileStepRegister, "Tarnwick.Woldkeep.BuyTileStepRegister") {
    f.field("buyTileStep", &BuyTileStepRegister::buyTileStep);
}
WK_COMPONENT(StepFinisherTrigger, "Tarnwick.Woldkeep.StepFinisherTrigger") {
    f.field("trigger", &StepFinisherTrigger::trigger);
    f.field("step", &StepFinisherTrigger::step);
    f.field("countProgressInsteadOfStepNext", &StepFinisherTrigger::countProgressInsteadOfStepNext);
}
WK_COMPONENT(TimedStep, "Tarnwick.Woldkeep.TimedStep") {
    f.field("step", &TimedStep::step);
    f.field("time", &TimedStep::time);
}
WK_COMPONENT(StepTarget, "Tarnwick.Woldkeep.StepTarget") {
    f.field("step", &StepTarget::step);
}
WK_COMPONENT(SendEventOnHolderChanged, "Tarnwick.Woldkeep.SendEventOnHolderChanged") {
    f.field("holder", &SendEventOnHolderChanged::holder);
}
