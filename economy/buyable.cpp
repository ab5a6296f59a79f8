/*
 * Runs a purchase pad through its own copy of a visual transaction. A player entering starts a
 * payment routine on that copy, finished ticks come back to UpdatePrice as steps added to the
 * stored cost, and StopTest announces the purchase once the cost is 0. Leaving stops the routine,
 * and the next entry subtracts coins still in flight from what it asks for. The stored cost is
 * created on first use, so it can be read or set before on_create has run.
 */
#include "economy/buyable.h"

#include <cstdlib>
#include <string>

#include "economy/currency.h"
#include "economy/remaining_cost.h"
#include "economy/transaction_type.h"
#include "economy/visual_transaction_variation.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "engine/ui/text_label.h"
#include "persistence/scene_object_ids.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::ForgewellFramework {

using Bank::Effects::VisualTransactionVariation;

// defaultCost is read once, when the stored value is created. A derived pad must therefore set it
// before the first call, as BuyableUpgrade does ahead of Buyable::on_create.
void Buyable::EnsureCost() {
    if (currentCost) return;
    currentCost.emplace(TarnSceneObjectExtensions::GetUniqueID(scene_object()) + "cost", defaultCost);
    RepairRemainingCost(*currentCost, defaultCost, *this, "Buyable");
}

int Buyable::CurrentCost() {
    EnsureCost();
    return currentCost->Value();
}

void Buyable::SetCost(int cost) {
    EnsureCost();
    currentCost->SetValue(cost);
    RefreshLabel();
}

void Buyable::SetMax() {
    if (priceUI) priceUI->set_text("MAX");
}

void Buyable::RefreshLabel() {
    if (priceUI) priceUI->set_text(std::to_string(CurrentCost()));
}

void Buyable::on_create() {
    if (trigger) {
        trigger->OnEnter.add(this, &Buyable::HandleTriggerEnter);
        trigger->OnExit.add(this, &Buyable::HandleTriggerExit);
        subscribedTrigger_ = trigger;
    } else {
        eng::log::error("[Buyable] " + scene_object().name() + " has no trigger; it cannot be paid.");
    }
    EnsureCost();
    if (visualTransaction) {
        // The tick event and the in-flight count are used per pad, so each pad subscribes to a
        // copy and not to the shared asset.
        visualInstance = &eng::AssetDatabase::current().clone_as(*visualTransaction);
        visualInstance->OnFinishedTick.add(this, &Buyable::UpdatePrice);
        subscribedVisual_ = visualInstance;
    } else {
        eng::log::error("[Buyable] " + scene_object().name() + " has no visualTransaction; it cannot be paid.");
    }
}

void Buyable::on_start() { RefreshLabel(); }

void Buyable::on_destroy() {
    if (subscribedTrigger_) {
        subscribedTrigger_->OnEnter.remove(this, &Buyable::HandleTriggerEnter);
        subscribedTrigger_->OnExit.remove(this, &Buyable::HandleTriggerExit);
    }
    if (subscribedVisual_) subscribedVisual_->OnFinishedTick.remove(this, &Buyable::UpdatePrice);
}

void Buyable::HandleTriggerEnter(eng::Collider& other) {
    // transactionCo keeps its handle even after the routine has run out, so a new payment starts
    // only after an exit has reset it.
    if (!other.scene_object().compare_tag("Player") || transactionCo) return;
    if (!visualInstance) return;  // reported at creation
    visualInstance->SetPositions(&scene_object(), std::nullopt, &other.scene_object(), glm::vec3(0, 1.5f, 0));
    // Coins still flying into this pad from an earlier visit pay part of the cost already.
    int value = std::abs(CurrentCost()) - visualInstance->InFlight();
    // With 10 left and 3 coins in flight, 7 are asked for; if the coins in flight cover the cost,
    // 0 are.
    if (value < 0) value = 0;
    // Reserved spends are taken off the balance first: 5 coins with 5 reserved count as none. The
    // refusal is a signal only, and the routine below starts regardless.
    if (value > 0 && currency && currency->CurrentValue() - Bank::Effects::VisualTransactionVariation::ReservedSpends(currency.get()) <= 0) OnAnyPaymentRefused.raise(this);
    transactionCo = start_routine(visualInstance->StartTransactionWithCurrency(-value, currency.get()));
    OnAnyTransactionStarted.raise(visualInstance.get(), currency ? currency->name() : std::string(), type.get());
}

void Buyable::HandleTriggerExit(eng::Collider& other) {
    if (!other.scene_object().compare_tag("Player") || !transactionCo) return;
    stop_routine(*transactionCo);
    transactionCo.reset();
}

// Steps that pay are negative, as in BuyNow: 10 left and a step of -3 store 7. The label is
// refreshed before StopTest, because a listener to the purchase may set a new price or show "MAX",
// which a later refresh would overwrite.
void Buyable::UpdatePrice(int step) {
    EnsureCost();
    currentCost->SetValue(currentCost->Value() + step);
    RefreshLabel();
    StopTest();
}

void Buyable::StopTest() {
    if (CurrentCost() != 0) return;
    // The pad's own event goes first, so BuyableUpgrade has raised its level and set the next
    // price before the shared event and the wired one follow.
    OnBought.raise();
    OnAnyBought.raise();
    buyEvent.invoke();
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::Buyable;
WK_COMPONENT(Buyable, "Tarnwick.ForgewellFramework.Buyable") {
    f.field("currency", &Buyable::currency);
    f.field("defaultCost", &Buyable::defaultCost);
    f.field("trigger", &Buyable::trigger);
    f.field("priceUI", &Buyable::priceUI);
    f.field("visualTransaction", &Buyable::visualTransaction);
    f.field("type", &Buyable::type);
    f.field("buyEvent", &Buyable::buyEvent);
}
WK_EXPOSE(Buyable, SetCost);
WK_EXPOSE(Buyable, SetDefaultCost);
WK_EXPOSE(Buyable, SetMax);
