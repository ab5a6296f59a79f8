/*
 * Carries a customer from creation through a filled order and payment to its removal, using a
 * run-time copy of the authored tuning. Creation reads the interval, maximum and reward and
 * subscribes to their changes. The spawn routine sets a customer up and listens to its holder; the
 * change that fills the holder triggers the payment and starts the routine that walks the customer
 * back. The customer list links each holder to its character, and an entry stays until that
 * customer has left. Destruction takes back the subscriptions, as their callbacks point into this
 * object.
 */
#include "characters/consumer_spawner.h"

#include <string>

#include "characters/character_control.h"
#include "characters/character_variation.h"
#include "characters/npc_variation.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "resources/resource_holder.h"
#include "resources/target_holder.h"

namespace Tarnwick::ForgewellFramework {

void ConsumerSpawner::on_create() {
    ConsumerSpawnerVariation* authored = variation.get();
    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    if (authored == nullptr || db == nullptr) {
        eng::log::error("[ConsumerSpawner] " + scene_object().name() +
                        (authored ? ": no asset database to copy the variation into" : ": no variation is set") +
                        "; no customer will come");
        // A maximum of 0 keeps customers from coming, while `data` stays unset.
        maxNPC = 0;
        return;
    }
    ConsumerSpawnerVariation& copy = db->clone_as(*authored);
    data = &copy;

    // Both upgrades are kept in references of their own, so destruction can unsubscribe from the
    // same ones even if the copy is already gone.
    intervalUpgrade_ = copy.consumerIntervalUpgrade.Upgrade();
    rewardUpgrade_ = copy.rewardUpgrade.Upgrade();
    if (Upgrades::Upgrade* u = intervalUpgrade_.get()) {
        // The event reports later changes only, so the value for the current level has to be read
        // here.
        interval = copy.consumerIntervalUpgrade.GetValue<float>(u->Level());
        u->OnUpdateLevel.add(this, &ConsumerSpawner::HandleConsumerIntervalUpgrade);
    } else {
        eng::log::error("[ConsumerSpawner] " + scene_object().name() + ": variation " + authored->name() +
                        " has no consumerIntervalUpgrade");
    }
    // The callback looks the copy up again at each change instead of holding on to it, and does
    // nothing once the copy is gone.
    levels_.Follow(copy.maxConsumers, [this] {
        if (ConsumerSpawnerVariation* live = data.get()) maxNPC = live->maxConsumers.GetCurrentValue<int>(this);
    });
    // Read once directly, so the maximum is right before any level change arrives.
    maxNPC = copy.maxConsumers.GetCurrentValue<int>(this);
    if (Upgrades::Upgrade* u = rewardUpgrade_.get()) {
        reward = copy.rewardUpgrade.GetValue<int>(u->Level());
        u->OnUpdateLevel.add(this, &ConsumerSpawner::HandleSalesPriceUpgrade);
    } else {
        eng::log::error("[ConsumerSpawner] " + scene_object().name() + ": variation " + authored->name() +
                        " has no rewardUpgrade");
    }
}

void ConsumerSpawner::on_destroy() {
    // The followed callback captures this spawner, so it has to be cut off before the spawner
    // goes.
    levels_.StopFollowing();
    if (Upgrades::Upgrade* u = intervalUpgrade_.get()) u->OnUpdateLevel.remove(this, &ConsumerSpawner::HandleConsumerIntervalUpgrade);
    if (Upgrades::Upgrade* u = rewardUpgrade_.get()) u->OnUpdateLevel.remove(this, &ConsumerSpawner::HandleSalesPriceUpgrade);
    // Customers may outlive their spawner for a moment: their holders must not call back into it.
    for (auto& [holderRef, control] : consumers)
        if (ResourceHolder* holder = holderRef.get())
            holder->OnCurrentResourcesChanged.remove(this, &ConsumerSpawner::CheckIfConsumerIsFull);
}

void ConsumerSpawner::HandleConsumerIntervalUpgrade(int /*oldLevel*/, int newLevel) {
    ConsumerSpawnerVariation* copy = data.get();
    if (copy == nullptr) return;
    interval = copy->consumerIntervalUpgrade.GetValue<float>(newLevel);
    eng::log::info("Customer Frequency upgraded. Level " + std::to_string(newLevel) + ", interval " +
                   eng::text::format_float_g7(interval) + " s");
}

void ConsumerSpawner::HandleSalesPriceUpgrade(int /*oldLevel*/, int newLevel) {
    ConsumerSpawnerVariation* copy = data.get();
    if (copy == nullptr) return;
    // Customers already waiting are affected too, because the reward is read at payment: one sent
    // at 5 coins and served after a rise to 8 pays 8.
    reward = copy->rewardUpgrade.GetValue<int>(newLevel);
    eng::log::info("Sales Price upgraded. Level " + std::to_string(newLevel) + ", reward " + std::to_string(reward) +
                   " coins");
}

eng::Routine ConsumerSpawner::SpawnNPCCo() {
    ConsumerSpawnerVariation* copy = data.get();
    const Spawned customer = InstantiateCharacter(copy ? copy->consumerVariation.get() : nullptr,
                                                  "consumerVariation", "customer");
    if (!customer.object) co_return;

    co_await eng::next_frame();

    ResourceHolder* holder = SetUpSpawned(customer, "customer", "it cannot be served");
    // Leaving here means that nothing has been subscribed, listed or announced for this customer.
    if (holder == nullptr) co_return;
    eng::SceneObject* object = customer.object.get();
    holder->OnCurrentResourcesChanged.add(this, &ConsumerSpawner::CheckIfConsumerIsFull);
    holder->SetWantedResourcesToReceive(copy->consumerDesiredRes);
    // The entry must exist before the events below: a listener that fills the holder at once would
    // otherwise find no customer to pay.
    consumers.emplace_back(holder, customer.control);

    OnConsumerSpawned.raise(object);
    OnConsumerSpawnedInstance.raise(object);
}

void ConsumerSpawner::CheckIfConsumerIsFull(ResourceHolder* holder) {
    // Partial deliveries end here: with an order of 3 brought one by one, the first two changes
    // return and the third goes on.
    if (holder == nullptr || !holder->IsFull()) return;
    auto entry = FindConsumer(holder);
    if (entry == consumers.end()) return;  // not one of this spawner's customers
    // Stop listening before anyone hears of the full order: a listener that changes the holder
    // again must not make the customer pay twice.
    holder->OnCurrentResourcesChanged.remove(this, &ConsumerSpawner::CheckIfConsumerIsFull);
    // Copied out of the entry, because listeners of the events below could change the list and
    // invalidate the iterator.
    eng::Ref<CharacterControl> customer = entry->second;
    OnConsumerFull.raise(&holder->scene_object());
    OnConsumerPay.raise(coinCurrency.get(), reward, &holder->transform());
    start_routine(LeaveCo(customer));
}

eng::Routine ConsumerSpawner::LeaveCo(eng::Ref<CharacterControl> customer) {
    // The way back leads to the spawner's own object. A customer without a target holder skips the
    // walk and is removed where it stands.
    if (CharacterControl* c = customer.get())
        if (auto* targetHolder = c->get_component<TargetHolder>()) targetHolder->SetTarget(&scene_object());
    for (;;) {
        // Looked up again each frame, since the customer may be destroyed while this routine
        // waits; the loop then ends and the clean-up still runs.
        CharacterControl* c = customer.get();
        auto* targetHolder = c ? c->get_component<TargetHolder>() : nullptr;
        if (c == nullptr || targetHolder == nullptr || targetHolder->ReachedTarget()) break;
        co_await eng::next_frame();
    }
    // Entries whose character is already gone are dropped as well. This comes before the leaving
    // event, so listeners find the list up to date.
    std::erase_if(consumers, [&](const auto& entry) { return !entry.second || entry.second == customer; });
    if (CharacterControl* c = customer.get()) {
        eng::SceneObject& object = c->scene_object();
        // Deactivated first, so the customer disappears at once, whenever the destruction itself
        // takes place.
        object.set_active(false);
        eng::World::current().destroy(object, 0.5f);
    }
    // Raised also when the customer was lost on the way, so a listener waiting for the departure
    // is not left hanging.
    OnConsumerLeftInstance.raise();
}

}  // namespace Tarnwick::ForgewellFramework

namespace fw = Tarnwick::ForgewellFramework;

WK_ASSET(fw::ConsumerSpawnerVariation, "Tarnwick.ForgewellFramework.ConsumerSpawnerVariation") {
    f.field("consumerDesiredRes", &fw::ConsumerSpawnerVariation::consumerDesiredRes);
    f.field("consumerVariation", &fw::ConsumerSpawnerVariation::consumerVariation);
    f.field("consumerIntervalUpgrade", &fw::ConsumerSpawnerVariation::consumerIntervalUpgrade);
    f.field("maxConsumers", &fw::ConsumerSpawnerVariation::maxConsumers);
    f.field("rewardUpgrade", &fw::ConsumerSpawnerVariation::rewardUpgrade);
}
// The run-time copy and the reward are not registered, as creation derives both from the
// variation.
WK_COMPONENT(fw::ConsumerSpawner, "Tarnwick.ForgewellFramework.ConsumerSpawner") {
    f.base<fw::NPCSpawner>();
    f.field("variation", &fw::ConsumerSpawner::variation);
    f.field("coinCurrency", &fw::ConsumerSpawner::coinCurrency);
}
