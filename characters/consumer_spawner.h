#pragma once
/// Sends customers: each walks to `initialTargetNPC`, wants the desired wool kinds and, once its
/// holder is full, pays `reward` coins (`OnConsumerPay`) exactly once, walks back to the spawner
/// and disappears. The interval and reward follow their upgrade assets' global levels at once; the
/// maximum is the spawner's own level, which follows the global level of its asset (a level
/// bought on a pad takes effect at once).
#include "characters/consumer_spawner_variation.h"
#include "characters/npc_spawner.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class ConsumerSpawner : public NPCSpawner {
public:
    /// A customer was spawned and set up (its scene object).
    inline static eng::StaticEvent<eng::SceneObject*> OnConsumerSpawned;
    /// A customer's order is complete (its scene object).
    inline static eng::StaticEvent<eng::SceneObject*> OnConsumerFull;
    /// A customer pays: the currency, the amount and the customer's transform.
    eng::Event<Tarnwick::Bank::Currency*, int, eng::Transform*> OnConsumerPay;
    /// A customer of this spawner was spawned (its scene object).
    eng::Event<eng::SceneObject*> OnConsumerSpawnedInstance;
    /// A customer of this spawner has left.
    eng::Event<> OnConsumerLeftInstance;

    /// The authored tuning.
    eng::Ref<ConsumerSpawnerVariation> variation;
    /// What customers pay.
    eng::Ref<Bank::Currency> coinCurrency;
    /// The run-time copy of `variation`.
    eng::Ref<ConsumerSpawnerVariation> data;
    /// Coins a customer pays.
    int reward = 0;

    ConsumerSpawnerVariation* Data() const { return data.get(); }
    int Reward() const { return reward; }

    void on_create() override;
    void on_destroy() override;

protected:
    eng::Routine SpawnNPCCo() override;
    std::string_view LogTag() const override { return "[ConsumerSpawner] "; }

private:
    void HandleConsumerIntervalUpgrade(int oldLevel, int newLevel);
    void HandleSalesPriceUpgrade(int oldLevel, int newLevel);
    void CheckIfConsumerIsFull(ResourceHolder* holder);
    eng::Routine LeaveCo(eng::Ref<CharacterControl> customer);

    eng::Ref<Upgrades::Upgrade> intervalUpgrade_;
    eng::Ref<Upgrades::Upgrade> rewardUpgrade_;
};

}  // namespace Tarnwick::ForgewellFramework
