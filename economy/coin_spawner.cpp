/*
 * Turns customers' payments into coins that hop onto a pile, then passes the pile to the player
 * coin by coin. ConsumerPay starts SpawnCoins, and a coin stays in hopping_ until LandOnPile moves
 * it to coinStack. HandlePlayerOnTrigger takes coins off the pile and starts FlyToCollector, which
 * ends in CoinArrived, where the currency is credited. hasCoinsOnStack records whether the pile
 * was last announced as filled or emptied, so the two wired events take turns. Coins come from a
 * pool and go back to it by being deactivated.
 */
#include "economy/coin_spawner.h"

#include <algorithm>
#include <string>

#include "characters/consumer_spawner.h"
#include "economy/currency.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/time/clock.h"
#include "engine/tween/tween.h"
#include "foundation/generic_coroutines.h"
#include "foundation/object_pool_old.h"
#include "resources/stack.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::TriggerEventSender;
using ForgewellFramework::TriggerEventSenderStay;

namespace {
constexpr const char* kCoinPool = "WoldkeepCoinPrefab";
// The quaternion constructor takes w first, so this is the identity.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

void CoinSpawner::on_create() {
    const std::string& who = scene_object().name();
    if (consumerSpawner) {
        consumerSpawner->OnConsumerPay.add(this, &CoinSpawner::ConsumerPay);
        subscribedSpawner_ = consumerSpawner;
    } else {
        eng::log::error("[CoinSpawner] " + who + " has no consumerSpawner; no customer pays into it.");
    }
    if (trigger) {
        // A stay-only sender reports stays through its own event.
        if (auto* stay = dynamic_cast<TriggerEventSenderStay*>(trigger.get())) {
            stay->OnStay.add(this, &CoinSpawner::HandlePlayerOnTrigger);
            // The stay sender has an OnStay of its own beside the base one, so on_destroy must
            // know which of the two was used. It also makes the static_cast there valid, since the
            // flag is set only after the dynamic_cast succeeded.
            staySender_ = true;
        } else {
            trigger->OnStay.add(this, &CoinSpawner::HandlePlayerOnTrigger);
        }
        subscribedTrigger_ = trigger;
    } else {
        eng::log::error("[CoinSpawner] " + who + " has no trigger; its coins cannot be collected.");
    }
    if (!coinStack) eng::log::error("[CoinSpawner] " + who + " has no coinStack; coins cannot pile up.");
}

void CoinSpawner::on_destroy() {
    if (subscribedSpawner_) subscribedSpawner_->OnConsumerPay.remove(this, &CoinSpawner::ConsumerPay);
    if (subscribedTrigger_) {
        if (staySender_)
            static_cast<TriggerEventSenderStay&>(*subscribedTrigger_)
                .OnStay.remove(this, &CoinSpawner::HandlePlayerOnTrigger);
        else
            subscribedTrigger_->OnStay.remove(this, &CoinSpawner::HandlePlayerOnTrigger);
    }
}

int CoinSpawner::HoppingCoins() const {
    return static_cast<int>(std::count_if(hopping_.begin(), hopping_.end(), [](const auto& c) { return c.is_alive(); }));
}

// One coin is spawned per unit of `value`. Without a customer the coins start from the spawner's
// own position.
void CoinSpawner::ConsumerPay(Bank::Currency* /*currency*/, int value, eng::Transform* customer) {
    if (value <= 0) return;
    if (!coinStack) {
        eng::log::error("[CoinSpawner] " + scene_object().name() + " has no coinStack; " + std::to_string(value) +
                        " coins paid were not piled.");
        return;
    }
    // Held as a reference because the routine outlasts this call and has to notice when the
    // customer is gone.
    eng::Ref<eng::SceneObject> payer(customer ? &customer->scene_object() : nullptr);
    start_routine(SpawnCoins(value, payer, customer ? customer->position() : transform().position()));
}

eng::Routine CoinSpawner::SpawnCoins(int quantity, eng::Ref<eng::SceneObject> customer, glm::vec3 customerPosition) {
    for (int i = 0; i < quantity; ++i) {
        // Tested again for each coin, since the pile may disappear during the wait. The waits
        // spread a payment out: 5 coins have four delays between the first and the last.
        if (!coinStack) co_return;
        // A customer who has left still pays from where he stood.
        if (customer) customerPosition = customer->transform().position();
        eng::SceneObject* coin =
            ObjectPool_Old::GetObject(kCoinPool, customerPosition + glm::vec3(0, 1, 0), kNoRotation);
        if (coin != nullptr) {
            // Coins still hopping hold the slots before this one, whichever payment they belong to.
            DropDestroyedCoins();
            // With 4 coins piled and 2 hopping, the new coin aims at index 6, just past those
            // already taken or claimed. Destroyed coins are dropped first, or they would be
            // counted and leave gaps.
            const int n = coinStack->Count() + static_cast<int>(hopping_.size());
            const glm::vec3 slot = coinStack->RootObj().position() + coinStack->GetPositionByIndex(n);
            // Listed after its slot is worked out, so that the coin does not count itself, and
            // before the next coin needs a slot.
            hopping_.emplace_back(coin);
            eng::tween::rotate(*coin, eng::random::rotation(), coinMoveTime);
            eng::tween::jump(*coin, slot, arcHeight, coinMoveTime)
                .on_complete([self = eng::Ref<CoinSpawner>(this), c = eng::Ref<eng::SceneObject>(coin)] {
                    if (self) self->LandOnPile(c);
                    else if (c) c->set_active(false);  // the pile is gone: back to the pool
                });
        }
        co_await eng::wait_seconds(coinSpawnDelay);
    }
}

// Prunes both lists, because the slot for a new coin is computed from their combined size. It must
// run before either count is relied on.
void CoinSpawner::DropDestroyedCoins() {
    hopping_.erase(std::remove_if(hopping_.begin(), hopping_.end(), [](const auto& c) { return !c.is_alive(); }),
                   hopping_.end());
    if (!coinStack) return;
    auto& pile = coinStack->objs;
    pile.erase(std::remove_if(pile.begin(), pile.end(), [](const auto& c) { return !c.is_alive(); }), pile.end());
}

void CoinSpawner::LandOnPile(eng::Ref<eng::SceneObject> coin) {
    // Taken off the hopping list before the checks, so that a coin that cannot be piled no longer
    // claims a slot. For one that lands, the combined count stays the same as it moves from one
    // list to the other.
    hopping_.erase(std::remove(hopping_.begin(), hopping_.end(), coin), hopping_.end());
    if (!coin || !coinStack) return;
    coinStack->Add(*coin, true);
    // Undoes the random turn given during the hop.
    coin->transform().set_rotation(kNoRotation);
    // Only the coin that ends an empty spell raises the event; later ones join the pile silently.
    if (!hasCoinsOnStack) {
        onCoinsAdded.invoke();
        hasCoinsOnStack = true;
    }
}

void CoinSpawner::HandlePlayerOnTrigger(eng::Collider& other) {
    if (!coinStack) return;
    // Run before the count and the removal, so that neither meets a destroyed coin.
    DropDestroyedCoins();
    if (coinStack->Count() == 0) return;
    const float now = eng::time::time();
    // Stays are reported repeatedly, so this limits the pace to one coin per delay: with 0.1 s and
    // a coin taken at 2.00 s, a stay at 2.05 s is ignored and one at 2.12 s takes the next.
    if (now - lastCoinMovedTime <= coinSpawnDelay) return;
    lastCoinMovedTime = now;
    eng::Ref<eng::SceneObject> coin(coinStack->RemoveAt(0, true));
    if (!coin) return;
    glm::quat lookRotation = kNoRotation;
    eng::Transform& body = coin->transform();
    if (body.child_count() > 0) {
        eng::Transform& look = body.child(0);
        // Saved before the random turn starts; CoinArrived puts it back, so the pooled coin does
        // not keep the spin when it is used again. The child hops and turns on its own while the
        // root flies to the collector.
        lookRotation = look.rotation();
        eng::tween::local_jump(look, glm::vec3(0), arcHeight, coinMoveTime);
        eng::tween::local_rotate(look, eng::random::rotation(), coinMoveTime);
    }
    OnCoinGrabbed.raise();
    bool last = false;
    // Counted after the removal, so the coin that empties the pile is marked as the last.
    // onAllCoinsRemoved fires now, while OnAllCoinsGrabbed waits until this coin has arrived.
    // Coins landing later can start another round with its own last coin.
    if (hasCoinsOnStack && coinStack->Count() == 0) {
        onAllCoinsRemoved.invoke();
        hasCoinsOnStack = false;
        last = true;
    }
    // The collector is held as a reference too, as it may be destroyed while the coin is in the
    // air.
    start_routine(FlyToCollector(coin, eng::Ref<eng::SceneObject>(&other.scene_object()), lookRotation, last));
}

eng::Routine CoinSpawner::FlyToCollector(eng::Ref<eng::SceneObject> coin, eng::Ref<eng::SceneObject> collector,
                                         glm::quat lookRotation, bool last) {
    // If either one is already gone the flight is skipped, and the coin is still credited below.
    if (coin && collector)
        co_await Utils::GenericCoroutines::MoveToCoroutine(&coin->transform(), coinMoveTime, &collector->transform(),
                                                           glm::vec3(0, 1, 0), nullptr);
    // The move ends early when the coin or its collector is gone; the coin was taken all the same.
    CoinArrived(coin, lookRotation, last);
}

void CoinSpawner::CoinArrived(eng::Ref<eng::SceneObject> coin, glm::quat lookRotation, bool last) {
    // Read before the coin goes back to the pool. If the coin was destroyed on the way, the
    // spawner's position stands in for it.
    const glm::vec3 arrival = coin ? coin->transform().position() : transform().position();
    if (coin) {
        if (coin->transform().child_count() > 0) coin->transform().child(0).set_rotation(lookRotation);
        coin->set_active(false);
    }
    // The gain comes before the events, so their listeners read the new balance.
    if (coinCurrency) coinCurrency->Gain(currencyGainPerCoin);
    else eng::log::error("[CoinSpawner] " + scene_object().name() + " has no coinCurrency; a collected coin credits nothing.");
    // Raised for each arrival, even without a currency; the event with the amount and the place
    // needs a currency to have been credited.
    OnCoinGotToPlayer.raise();
    if (coinCurrency) OnCoinCredited.raise(currencyGainPerCoin, arrival);
    if (last) OnAllCoinsGrabbed.raise();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::CoinSpawner;
// The pile state, the hopping list and the pickup time are left out of the fields, as they are
// built up while the game runs.
WK_COMPONENT(CoinSpawner, "Tarnwick.Woldkeep.CoinSpawner") {
    f.field("coinMoveTime", &CoinSpawner::coinMoveTime);
    f.field("coinSpawnDelay", &CoinSpawner::coinSpawnDelay);
    f.field("arcHeight", &CoinSpawner::arcHeight);
    f.field("currencyGainPerCoin", &CoinSpawner::currencyGainPerCoin);
    f.field("coinCurrency", &CoinSpawner::coinCurrency);
    f.field("consumerSpawner", &CoinSpawner::consumerSpawner);
    f.field("coinStack", &CoinSpawner::coinStack);
    f.field("trigger", &CoinSpawner::trigger);
    f.field("onCoinsAdded", &CoinSpawner::onCoinsAdded);
    f.field("onAllCoinsRemoved", &CoinSpawner::onAllCoinsRemoved);
}
