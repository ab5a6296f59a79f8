// How the bot finds work for each task: the target, the place to go and the time allowed.
#include <algorithm>
#include <limits>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/farm_rules.h"
#include "app/autoplay/flat_geometry.h"
#include "app/autoplay/herding.h"
#include "economy/building_upgrade_buyer.h"
#include "economy/buyable.h"
#include "economy/coin_spawner.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/sheep.h"
#include "game/sheep_machine.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/upgrader.h"

namespace app::autoplay {
namespace {

using Tarnwick::ForgewellFramework::BuildingUpgradeBuyer;
using Tarnwick::ForgewellFramework::Buyable;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourceTrader;
using Tarnwick::Woldkeep::CoinSpawner;
using Tarnwick::Woldkeep::SheepMachine;

double Now() { return eng::time::time(); }

// Of the candidates with a live trigger volume that `wanted` accepts, the one whose volume is
// nearest to `here` (the first of equals), and the centre of that volume; `shunned` is passed over.
template <class T, class Wanted>
T* Nearest(const std::vector<T*>& candidates, glm::vec3 here, const eng::Component* shunned, Wanted wanted,
           glm::vec3& centre) {
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* c : candidates) {
        eng::Collider* volume = VolumeOf(c->trigger.get());
        if (volume == nullptr || c == shunned || !wanted(*c)) continue;
        const glm::vec3 at = volume->bounds().center;
        const float d = FlatDistance(here, at);
        if (d < bestDistance) bestDistance = d, best = c, centre = at;
    }
    return best;
}

// The nearest trader whose vendor is not the herder's own holder and that `agreed` says trades.
template <class Agreed>
ResourceTrader* NearestTrader(const FarmView& view, ResourceHolder* mine, const eng::Component* shunned,
                              Agreed agreed, glm::vec3& centre) {
    return Nearest(view.traders, view.HerderPosition(), shunned, [&](ResourceTrader& t) {
        ResourceHolder* vendor = t.VendorHolder();
        return vendor != nullptr && vendor != mine && agreed(t, *vendor);
    }, centre);
}

}  // namespace

bool AutoplayBot::StartCharge() {
    for (SheepMachine* m : view_.machines) {
        eng::Collider* treadmill = VolumeOf(m->playerTrigger.get());
        if (treadmill == nullptr || m == Shunned()) continue;
        if (m->EnergyCount() > 0) continue;
        // Sheep waiting at the intake cannot wait; wool for the plate only now and then, as the
        // field's sheep are the better use of the herder's time.
        const bool forWool = !arrowShown_ && !SheepAreWaiting(*m) && PlateWantsWool(*m) && Now() >= nextWoolCharge_;
        if (!SheepAreWaiting(*m) && !forWool) continue;
        if (forWool) nextWoolCharge_ = Now() + woolChargeInterval;
        return Begin(Task::Charge, m, treadmill->bounds().center, 45.0f);
    }
    return false;
}

bool AutoplayBot::StartServe() {
    ResourceHolder* mine = view_.HerderHolder();
    if (mine == nullptr || HeldCount(*mine) == 0 || guideHold_) return false;
    glm::vec3 centre{0.0f};
    ResourceTrader* best = NearestTrader(view_, mine, Shunned(), [&](ResourceTrader& t, ResourceHolder& vendor) {
        return t.GetTradeIsAgreedDeliver(&vendor, mine);
    }, centre);
    return Begin(Task::Serve, best, centre, 20.0f);
}

bool AutoplayBot::StartCollect() {
    ResourceHolder* mine = view_.HerderHolder();
    if (mine == nullptr) return false;
    const int room = RoomLeft(*mine);
    if (room == 0) return false;
    glm::vec3 centre{0.0f};
    ResourceTrader* best = NearestTrader(view_, mine, Shunned(), [&](ResourceTrader& t, ResourceHolder& vendor) {
        // Worth the walk: a handful of units, or all there is room for, or a full pile.
        return t.GetTradeIsAgreedCollect(&vendor, mine) &&
               (HeldCount(vendor) >= std::min(room, 3) || RoomLeft(vendor) <= 0);
    }, centre);
    return Begin(Task::Collect, best, centre, 20.0f);
}

bool AutoplayBot::StartCoins() {
    glm::vec3 centre{0.0f};
    CoinSpawner* best = Nearest(view_.coinPiles, view_.HerderPosition(), Shunned(),
                                [](const CoinSpawner& pile) { return pile.hasCoinsOnStack; }, centre);
    return Begin(Task::Coins, best, centre, 20.0f);
}

bool AutoplayBot::StartPay() {
    const int balance = view_.CoinBalance();
    if (balance <= 0) return false;
    eng::Component* best = nullptr;
    glm::vec3 bestGoal{0.0f};
    int bestCost = std::numeric_limits<int>::max();
    const auto offers = WantedOffers(view_);
    const int ceiling = PadCeiling(view_);
    const eng::Component* shunned = Shunned();
    auto consider = [&](eng::Component* pad, const Tarnwick::ForgewellFramework::TriggerEventSender* trigger,
                        const Tarnwick::Bank::Currency* currency) {
        eng::Collider* volume = VolumeOf(trigger);
        if (volume == nullptr || currency != view_.coins.get() || pad == shunned) return;
        // The tutorial's arrow on a pad: that pad only.
        if (guidePad_ && pad != guidePad_.get()) return;
        const int cost = PadCost(pad);
        if (cost <= 0 || cost > balance || cost >= bestCost || (cost >= ceiling && !guidePad_)) return;
        best = pad, bestCost = cost, bestGoal = volume->bounds().center;
    };
    for (Buyable* pad : view_.pads) consider(pad, pad->trigger.get(), pad->currency.get());
    for (BuildingUpgradeBuyer* pad : view_.buildingPads) consider(pad, pad->trigger.get(), pad->currency.get());
    bool upgrade = false;
    if (auto* station = guidePad_ ? nullptr : view_.station.get())
        if (eng::Collider* volume = VolumeOf(station->trigger.get()); volume != nullptr && station != shunned) {
            if (!offers.empty() && offers.front().cost > 0 && offers.front().cost <= balance &&
                offers.front().cost < bestCost) {
                best = station, bestCost = offers.front().cost, bestGoal = volume->bounds().center;
                upgrade = true;
            }
        }
    return Begin(upgrade ? Task::Upgrade : Task::Pay, best, bestGoal, 45.0f);
}

bool AutoplayBot::StartHerd() {
    eng::Collider* pen = PenToFill(view_, view_.HerderPosition());
    if (pen == nullptr) return false;
    const glm::vec3 penCentre = pen->bounds().center;
    return Begin(Task::Herd, QuickestSheep(view_, view_.HerderPosition(), penCentre, Shunned()), penCentre, 40.0f);
}

}  // namespace app::autoplay
