/*
 * Answers questions about the farm from the current snapshot and the live components, changing
 * neither and keeping no state, so an answer holds just for the moment it is asked. ManagerInto is
 * the link between pens and machines: SheepOnTheWay uses it to foresee work, and LongerQueueFirst
 * uses it to find the upgrade that PadCeiling and WantedOffers then put ahead of equally dear
 * purchases.
 */
#include "app/autoplay/farm_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/building_upgrade_buyer.h"
#include "economy/buyable.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline_path.h"
#include "game/sheep.h"
#include "game/sheep_machine.h"
#include "game/sheep_manager.h"
#include "game/sheep_states.h"
#include "game/spline_queue.h"
#include "resources/converter.h"
#include "resources/resource_holder.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/upgrade.h"

namespace app::autoplay {

using Tarnwick::ForgewellFramework::BuildingUpgradeBuyer;
using Tarnwick::ForgewellFramework::Buyable;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::SheepMachine;
using Tarnwick::Woldkeep::SheepManager;
using Tarnwick::Woldkeep::SplineQueue;

// A sheep without a current state, or in navMeshFreeState, is refused. One that has no
// ResourceHolder passes, since there is no fleece to find empty.
bool Herdable(const Sheep& s) {
    if (!s.scene_object().active_in_hierarchy() || s.IsQueueState() || s.currentState == nullptr ||
        s.currentState == s.navMeshFreeState.get())
        return false;
    // A shorn sheep gives nothing until its fleece has grown back.
    const ResourceHolder* fleece = s.get_component<ResourceHolder>();
    return fleece == nullptr || !fleece->CurrentResources().IsEmpty();
}

float AwarenessRadius(const Sheep& s) {
    if (auto* sender = s.woldkeepTrigger.get())
        if (auto* sphere = dynamic_cast<eng::SphereCollider*>(sender->myCollider.get())) {
            // The larger horizontal scale counts and height is ignored: radius 2 with scale (1.5,
            // 9, -2) gives 4. The 0.01 floor keeps a flattened sphere from shrinking the result to
            // zero.
            const glm::vec3 scale = sphere->transform().lossy_scale();
            return sphere->radius * std::max({std::abs(scale.x), std::abs(scale.z), 0.01f});
        }
    // Used when the sheep has no trigger or its collider is not a sphere.
    return 3.0f;
}

eng::Collider* PenToFill(const FarmView& view, glm::vec3 at) {
    eng::Collider* best = nullptr;
    std::size_t bestQueued = std::numeric_limits<std::size_t>::max();
    float bestDistance = std::numeric_limits<float>::max();
    for (const SheepManager* manager : view.managers) {
        eng::Collider* pen = VolumeOf(manager->sheepQueueTrigger.get());
        const SplineQueue* queue = manager->queue.get();
        if (pen == nullptr || queue == nullptr) continue;
        const std::size_t queued = queue->allUnits.size();
        const glm::vec3 c = pen->bounds().center;
        const float d = std::hypot(c.x - at.x, c.z - at.z);
        // Queue length decides before distance: with queues of 2 and 2 at 10 and 6 units the
        // nearer pen wins, but a pen with 1 queued wins from any distance. On a full tie the
        // earlier manager stays.
        if (queued < bestQueued || (queued == bestQueued && d < bestDistance)) bestQueued = queued, bestDistance = d, best = pen;
    }
    return best;
}

bool SheepAreWaiting(const SheepMachine& m) { return !m.nextSheep.empty(); }

const SheepManager* ManagerInto(const FarmView& view, const SheepMachine& m) {
    const eng::Collider* intake = VolumeOf(m.sheepTrigger.get());
    if (intake == nullptr) return nullptr;
    const eng::Bounds box = intake->bounds();
    for (const SheepManager* manager : view.managers) {
        const SplineQueue* queue = manager->queue.get();
        const eng::SplinePath* path = queue ? queue->spline.get() : nullptr;
        if (path == nullptr || path->length() <= 0.0f) continue;
        const glm::vec3 end = path->position_at(path->length());
        // Height is not compared, and the edge counts as inside: a centre x of 10 with an extent
        // of 2 accepts ends from 8 to 12. The first manager that matches is returned.
        if (std::abs(end.x - box.center.x) <= box.extents.x && std::abs(end.z - box.center.z) <= box.extents.z)
            return manager;
    }
    return nullptr;
}

// Counts sheep anywhere in the queue, not just at its head, and is false when no queue leads into
// the machine.
bool SheepOnTheWay(const FarmView& view, const SheepMachine& m) {
    const SheepManager* manager = ManagerInto(view, m);
    const SplineQueue* queue = manager ? manager->queue.get() : nullptr;
    return queue != nullptr && !queue->allUnits.empty();
}

bool PlateWantsWool(const SheepMachine& m) {
    const auto* converter = m.woolConverter.get();
    const ResourceHolder* plate = converter ? converter->outputResourceHolder.get() : nullptr;
    // A plate holding 2 still wants wool and one holding 3 does not; the room test also covers
    // plates whose capacity is smaller than that.
    return plate != nullptr && plate->scene_object().active_in_hierarchy() && HeldCount(*plate) < 3 &&
           RoomLeft(*plate) > 0;
}

// Continue reads 0 as "no full mark" and falls back to a run of fixed length.
int EnergyCapacity(const SheepMachine& m) {
    ResourceHolder* holder = m.energyHolder.get();
    return holder ? holder->maxCapacity.GetResourceCount(m.energyCurrency) : 0;
}

// Begin calls this for targets of all kinds, so anything that is not a pad must yield 0 instead of
// failing. A building with no upgrades left also yields 0, which ends a Pay task.
int PadCost(eng::Component* pad) {
    if (auto* b = dynamic_cast<Buyable*>(pad)) return b->CurrentCost();
    if (auto* b = dynamic_cast<BuildingUpgradeBuyer*>(pad)) return b->HasMoreUpgrades() ? b->currencyCost() : 0;
    return 0;
}

// Recognises the same two pad types as PadCost; a new type has to be added to both, or the bot
// could price a pad it cannot walk to.
eng::Collider* PadVolume(eng::Component* pad) {
    if (auto* b = dynamic_cast<Buyable*>(pad)) return VolumeOf(b->trigger.get());
    if (auto* u = dynamic_cast<BuildingUpgradeBuyer*>(pad)) return VolumeOf(u->trigger.get());
    return nullptr;
}

// Machines are tried in the view's order, and the first one fed by a pen with a queue upgrade
// decides. Null means nothing has to be bought first.
Tarnwick::Upgrades::Upgrade* LongerQueueFirst(const FarmView& view) {
    for (const SheepMachine* m : view.machines)
        if (const SheepManager* manager = ManagerInto(view, *m))
            if (Tarnwick::Upgrades::Upgrade* upgrade = manager->queueUpgrade.get()) return upgrade;
    return nullptr;
}

int PadCeiling(const FarmView& view) {
    Tarnwick::Upgrades::Upgrade* queue = LongerQueueFirst(view);
    for (const FarmView::Offer& offer : view.StationOffers())
        if (offer.upgrade == queue) return offer.cost;
    // Without such an offer the largest int stands for no limit.
    return std::numeric_limits<int>::max();
}

FarmView::Offers WantedOffers(const FarmView& view) {
    FarmView::Offers offers = view.StationOffers();
    Tarnwick::Upgrades::Upgrade* queue = LongerQueueFirst(view);
    const auto longer = std::find_if(offers.begin(), offers.end(), [&](const FarmView::Offer& o) { return o.upgrade == queue; });
    if (longer == offers.end()) return offers;
    // Only what is cheaper may come before it; the rest waits until it is bought.
    const FarmView::Offer first = *longer;
    // The strict comparison drops the queue upgrade itself too, so the push_back below adds it
    // exactly once, at the end. Costs of 40, 100 (the queue upgrade), 100 and 150 leave 40 and
    // then the queue upgrade.
    offers.keep_if([&](const FarmView::Offer& o) { return o.cost < first.cost; });
    offers.push_back(first);
    return offers;
}

}  // namespace app::autoplay
