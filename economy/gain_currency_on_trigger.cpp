/*
 * Pays out a currency reward once when something enters a trigger. Enabling subscribes to the
 * trigger sender; the first entry schedules the payment and the deactivation, then unsubscribes.
 * Pay aims this pick-up's own transaction copy at the collector, starts it as a routine and
 * announces it. The wasTriggered flag and subscribed_ together keep it to one payment per
 * enabling.
 */
#include "economy/gain_currency_on_trigger.h"

#include "economy/currency.h"
#include "economy/transaction_type.h"
#include "economy/visual_transaction_variation.h"
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "foundation/generic_coroutines.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

using Bank::Effects::VisualTransactionVariation;
using Utils::GenericCoroutines;

void GainCurrencyOnTrigger::SetReward(Bank::Currency* newCurrency, int value) {
    // Pay reads both values when it runs, so a reward set before collectDelay has passed still
    // counts.
    currency = newCurrency;
    quantity = value;
}

void GainCurrencyOnTrigger::on_create() {
    if (visualTransaction) {
        // Pay sets positions on the transaction, so working on a copy keeps pick-ups with the same
        // template apart.
        visualInstance = &eng::AssetDatabase::current().clone_as(*visualTransaction);
    } else {
        eng::log::error("[GainCurrencyOnTrigger] " + scene_object().name() +
                        " has no visualTransaction; it cannot pay out.");
    }
    if (!triggerEventSender)
        eng::log::error("[GainCurrencyOnTrigger] " + scene_object().name() +
                        " has no triggerEventSender; it cannot be picked up.");
}

void GainCurrencyOnTrigger::on_enable() {
    // Cleared before subscribing, as HandleTriggerEnter ignores entries while it is set.
    wasTriggered = false;
    Subscribe();
}

void GainCurrencyOnTrigger::on_disable() { Unsubscribe(); }

void GainCurrencyOnTrigger::on_destroy() { Unsubscribe(); }

void GainCurrencyOnTrigger::Subscribe() {
    // An existing subscription is kept, so the handler is not added twice.
    if (subscribed_ || !triggerEventSender) return;
    triggerEventSender->OnEnter.add(this, &GainCurrencyOnTrigger::HandleTriggerEnter);
    subscribed_ = triggerEventSender;
}

void GainCurrencyOnTrigger::Unsubscribe() {
    // Removal goes through the remembered sender, so it reaches the right one even if
    // triggerEventSender was changed since. A second call, as when on_destroy follows on_disable,
    // does nothing.
    if (subscribed_) subscribed_->OnEnter.remove(this, &GainCurrencyOnTrigger::HandleTriggerEnter);
    subscribed_.reset();
}

void GainCurrencyOnTrigger::HandleTriggerEnter(eng::Collider& other) {
    if (wasTriggered) return;
    eng::Ref<eng::SceneObject> collector(&other.scene_object());
    GenericCoroutines::DoAfterTime(collectDelay, [this, collector] { Pay(collector); }, this);
    // Both delays count from the entry: with a collectDelay of 0.5 and a disableDelay of 2, the
    // coins have 1.5 seconds to land.
    GenericCoroutines::DoAfterTime(disableDelay, [this] { scene_object().set_active(false); }, this);
    Unsubscribe();
    wasTriggered = true;
}

void GainCurrencyOnTrigger::Pay(eng::Ref<eng::SceneObject> collector) {
    if (!visualInstance) return;  // reported at creation
    // A collector gone meanwhile still gets paid: the coins fly up from the pick-up instead.
    eng::SceneObject* target = collector ? collector.get() : &scene_object();
    visualInstance->SetPositions(target, glm::vec3(0, 1, 0), &scene_object(), glm::vec3(0));
    start_routine(visualInstance->StartTransactionWithCurrency(quantity, currency.get()));
    // Raised after the routine has been started; without a currency, listeners get an empty name.
    OnAnyTransactionStarted.raise(visualInstance.get(), currency ? currency->name() : std::string(),
                                  transactionType.get());
    if (animator) animator->set_trigger(triggerEventName);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::GainCurrencyOnTrigger;
WK_COMPONENT(GainCurrencyOnTrigger, "Tarnwick.Woldkeep.GainCurrencyOnTrigger") {
    f.field("currency", &GainCurrencyOnTrigger::currency);
    f.field("triggerEventSender", &GainCurrencyOnTrigger::triggerEventSender);
    f.field("visualTransaction", &GainCurrencyOnTrigger::visualTransaction);
    f.field("transactionType", &GainCurrencyOnTrigger::transactionType);
    f.field("animator", &GainCurrencyOnTrigger::animator);
    f.field("triggerEventName", &GainCurrencyOnTrigger::triggerEventName);
    f.field("collectDelay", &GainCurrencyOnTrigger::collectDelay);
    f.field("disableDelay", &GainCurrencyOnTrigger::disableDelay);
    f.field("quantity", &GainCurrencyOnTrigger::quantity);
}
