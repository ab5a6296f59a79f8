#pragma once
/// The coin pile at the counter: a paying customer's coins hop one by one onto the pile, and a
/// character standing in the pile's area collects them, one per `coinSpawnDelay`, each flying to
/// him and credited to `coinCurrency` on arrival. Every coin taken from the pile is credited, also
/// when its collector or its object is gone before it arrives.
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ConsumerSpawner;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Utils {
class Stack;
}

namespace Tarnwick::Woldkeep {

class CoinSpawner : public eng::Component {
public:
    /// A coin left the pile towards its collector.
    inline static eng::StaticEvent<> OnCoinGrabbed;
    /// A coin reached its collector and was credited.
    inline static eng::StaticEvent<> OnCoinGotToPlayer;
    /// The last coin of the pile was credited.
    inline static eng::StaticEvent<> OnAllCoinsGrabbed;
    /// A coin of this pile was credited: (the amount, where it arrived).
    eng::Event<int, glm::vec3> OnCoinCredited;
    /// Duration of every hop and flight.
    float coinMoveTime = 0;
    /// Time between two coins leaving a customer, and the least time between two coins collected.
    float coinSpawnDelay = 0;
    float arcHeight = 0;
    int currencyGainPerCoin = 0;
    eng::Ref<Bank::Currency> coinCurrency;
    /// Whose customers pay into this pile.
    eng::Ref<ForgewellFramework::ConsumerSpawner> consumerSpawner;
    eng::Ref<Utils::Stack> coinStack;
    /// The collection area around the pile.
    eng::Ref<ForgewellFramework::TriggerEventSender> trigger;
    /// The pile became non-empty.
    eng::BoundEvent<> onCoinsAdded;
    /// The pile became empty.
    eng::BoundEvent<> onAllCoinsRemoved;
    /// Game time the last coin left the pile.
    float lastCoinMovedTime = 0;
    bool hasCoinsOnStack = false;

    /// Hops `value` coins from `customer` onto the pile (`currency` is not used: collected coins
    /// credit `coinCurrency`).
    void ConsumerPay(Bank::Currency* currency, int value, eng::Transform* customer);
    /// Coins launched towards the pile that have not landed yet.
    int HoppingCoins() const;

    void on_create() override;
    void on_destroy() override;

private:
    eng::Routine SpawnCoins(int quantity, eng::Ref<eng::SceneObject> customer, glm::vec3 customerPosition);
    void LandOnPile(eng::Ref<eng::SceneObject> coin);
    void HandlePlayerOnTrigger(eng::Collider& other);
    eng::Routine FlyToCollector(eng::Ref<eng::SceneObject> coin, eng::Ref<eng::SceneObject> collector,
                                glm::quat lookRotation, bool last);
    void CoinArrived(eng::Ref<eng::SceneObject> coin, glm::quat lookRotation, bool last);
    void DropDestroyedCoins();

    std::vector<eng::Ref<eng::SceneObject>> hopping_;
    eng::Ref<ForgewellFramework::ConsumerSpawner> subscribedSpawner_;
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedTrigger_;
    bool staySender_ = false;
};

}  // namespace Tarnwick::Woldkeep
