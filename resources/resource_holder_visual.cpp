/*
 * Drives a stack of objects from two sources: the holder's visual events, which carry whole packs,
 * and trade ticks, which move one unit between two holders. Both routes update the visual's own
 * counts along with the stack. In a trade, the giver's side supplies the object and the receiver's
 * side takes it, in whichever order the two handlers happen to run.
 */
#include "resources/resource_holder_visual.h"

#include <string>

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "foundation/game_manager.h"
#include "foundation/general_config.h"
#include "foundation/generic_coroutines.h"
#include "foundation/object_pool_old.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/stack.h"
#include "resources/trade_tick_info.h"

namespace Tarnwick::ForgewellFramework {

namespace {

// Used both to draw an object from the pool and to find one in the stack, so both sides must go by
// the same name: a kind named Plank gives PlankPrefab.
std::string PoolName(const Bank::Currency& kind) { return kind.name() + "Prefab"; }

// The configured trade interval; the configuration's default when no game manager runs.
float TradeInterval() {
    if (ForgewellFramework::GeneralConfig* config = GameManager::GeneralConfig()) return config->ResourceTradingInterval;
    return 0.75f;
}

}  // namespace

void ResourceHolderVisual::on_create() {
    // Replaces whatever the registered `holder` field was loaded with.
    holder = eng::Ref<ResourceHolder>(scene_object().get_component<ResourceHolder>());
    if (!stack) eng::log::error("[ResourceHolderVisual] " + name() + ": no stack set; nothing will be shown");
    ResourceTrader::OnTick.add(this, &ResourceHolderVisual::HandleTradeTick);
    if (ResourceHolder* h = holder.get()) {
        h->OnResourcesAdded.add(this, &ResourceHolderVisual::ResourcesAdded);
        h->OnResourcesRemoved.add(this, &ResourceHolderVisual::ResourcesRemoved);
        subscribed_ = holder;
    } else {
        eng::log::error("[ResourceHolderVisual] " + name() + ": no ResourceHolder on the same object");
    }
}

void ResourceHolderVisual::on_destroy() {
    ResourceTrader::OnTick.remove(this, &ResourceHolderVisual::HandleTradeTick);
    if (ResourceHolder* h = subscribed_.get()) {
        h->OnResourcesAdded.remove(this, &ResourceHolderVisual::ResourcesAdded);
        h->OnResourcesRemoved.remove(this, &ResourceHolderVisual::ResourcesRemoved);
    }
    subscribed_.reset();
}

eng::SceneObject* ResourceHolderVisual::NewObjectFor(const Bank::Currency& kind) const {
    return Woldkeep::ObjectPool_Old::GetObject(PoolName(kind), transform().position(), std::nullopt);
}

void ResourceHolderVisual::ResourcesAdded(ResourcePack pack) {
    // Counted before the stack is checked, so the counts advance even when there is no stack to
    // show them.
    currentResources.AddPack(pack);
    Utils::Stack* s = stack.get();
    if (!s) return;
    for (const auto& pair : pack.Pairs()) {
        const Bank::Currency* kind = pair->resource.get();
        if (!kind) continue;
        for (int i = 0; i < pair->quantity; ++i)
            if (eng::SceneObject* obj = NewObjectFor(*kind)) s->Add(*obj, true);
    }
    // Laid out once after the loops: a pack of 3 units means three additions but one Organize.
    s->Organize();
}

void ResourceHolderVisual::ResourcesRemoved(ResourcePack pack) {
    currentResources.Remove(pack);
    Utils::Stack* s = stack.get();
    if (!s) return;
    for (const auto& pair : pack.Pairs()) {
        const Bank::Currency* kind = pair->resource.get();
        if (!kind) continue;
        const std::string wanted = PoolName(*kind);
        // Works one unit at a time. An object found is deactivated, not destroyed, and a unit
        // without a matching object is skipped.
        for (int i = 0; i < pair->quantity; ++i)
            if (eng::SceneObject* obj = s->Remove(wanted, false)) obj->set_active(false);
    }
    s->Organize();
}

void ResourceHolderVisual::HandleTradeTick(TradeTickInfo* tick) {
    if (!tick || !holder) return;
    Utils::Stack* s = stack.get();
    if (tick->giver.get() == holder.get()) {
        // Adding -1 takes one unit off without the floor at 0 that ResourcePack::Remove applies.
        currentResources.AddResources(tick->resource, -1);
        const Bank::Currency* kind = tick->resource.get();
        if (!s || !kind) return;
        eng::SceneObject* obj = s->Remove(PoolName(*kind), true);
        // When the stack has no object of this kind, a pooled one stands in, so the receiver still
        // has something to show.
        if (!obj) obj = NewObjectFor(*kind);
        if (obj) tick->AddObject(obj);
        s->Organize();
    } else if (tick->receiver.get() == holder.get()) {
        // If the receiver's handler runs before the giver's, the tick has no object yet, and
        // receiving waits for the tick's own event.
        if (tick->resourceObj)
            ReceiveObject(tick);
        else
            tick->OnResourceObjectFilled.add(this, &ResourceHolderVisual::ReceiveObject);
    }
}

void ResourceHolderVisual::ReceiveObject(TradeTickInfo* tick) {
    eng::SceneObject* obj = tick->resourceObj.get();
    Utils::Stack* s = stack.get();
    if (!obj || !s) return;
    eng::Transform& target = s->transform();
    obj->transform().set_parent(&target, true);
    // The slot's offset from the stack's origin in world axes. For an unrotated, unscaled stack at
    // (10, 0, 0) with its next slot at local (0, 2, 0), this is (10, 2, 0) - (10, 0, 0) = (0, 2,
    // 0). It is read before the Add below, while that slot is still the next free one.
    const glm::vec3 offset = target.transform_point(s->NextLocalPosition()) - target.position();
    // Held as a reference, not a raw pointer, because the stack may be gone by the time the object
    // lands; the callback checks it first.
    eng::Ref<Utils::Stack> landing(s);
    Utils::GenericCoroutines::MoveTo(
        &obj->transform(), TradeInterval(), &target, offset,
        [landing] {
            if (Utils::Stack* st = landing.get()) st->Organize();
        },
        eng::Ref<eng::Component>(this));
    // Joins the stack at the start of the flight, not on landing, so another unit arriving
    // meanwhile is given a different slot.
    s->Add(*obj, false);
    currentResources.AddResources(tick->resource, 1);
    // Ends the wait that HandleTradeTick may have set up, so a later raise on the same tick does
    // not receive the object twice.
    tick->OnResourceObjectFilled.remove(this, &ResourceHolderVisual::ReceiveObject);
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::ResourceHolderVisual, "Tarnwick.ForgewellFramework.ResourceHolderVisual") {
    using Tarnwick::ForgewellFramework::ResourceHolderVisual;
    f.field("holder", &ResourceHolderVisual::holder);
    f.field("stack", &ResourceHolderVisual::stack);
    f.field("currentResources", &ResourceHolderVisual::currentResources);
}
