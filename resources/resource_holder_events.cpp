/*
 * Listens by two routes and raises static wool events. Pack events of the holder go to Check,
 * while trade ticks go to CheckTradeTick, which compares the tick's two sides with the holder.
 * Both subscriptions are made in on_start and undone in on_destroy.
 */
#include "resources/resource_holder_events.h"

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/trade_tick_info.h"

namespace Tarnwick::ForgewellFramework {

void ResourceHolderEvents::on_start() {
    holder = eng::Ref<ResourceHolder>(get_component<ResourceHolder>());
    if (ResourceHolder* h = holder.get()) {
        h->OnResourcesAdded.add(this, &ResourceHolderEvents::Check);
        h->OnResourcesRemoved.add(this, &ResourceHolderEvents::Check);
    }
    ResourceTrader::OnTick.add(this, &ResourceHolderEvents::CheckTradeTick);
    subscribed_ = true;
    woolPacks.clear();
    for (const auto& wool : woolResources) woolPacks.push_back(ResourcePack::Of(wool, 1));
}

void ResourceHolderEvents::on_destroy() {
    // A component destroyed before its on_start ran has no subscriptions to undo.
    if (!subscribed_) return;
    if (ResourceHolder* h = holder.get()) {
        h->OnResourcesAdded.remove(this, &ResourceHolderEvents::Check);
        h->OnResourcesRemoved.remove(this, &ResourceHolderEvents::Check);
    }
    ResourceTrader::OnTick.remove(this, &ResourceHolderEvents::CheckTradeTick);
    subscribed_ = false;
}

// Contains asks for at least 1 unit of the kind, so an entry with quantity 0, which a refused
// addition leaves in its pack, raises nothing.
void ResourceHolderEvents::Check(ResourcePack pack) {
    for (const ResourcePack& wool : woolPacks)
        if (pack.Contains(wool)) OnAnyWoolGained.raise();
}

bool ResourceHolderEvents::IsWool(const eng::Ref<Bank::Currency>& resource) const {
    for (const auto& wool : woolResources)
        if (wool == resource) return true;
    return false;
}

// OnTick is shared by all traders, so ticks between other holders arrive here too and are dropped
// by the comparisons with `holder`.
void ResourceHolderEvents::CheckTradeTick(TradeTickInfo* tick) {
    if (!tick || !holder) return;
    if (tick->giver == holder && IsWool(tick->resource)) OnAnyWoolRemoved.raise();
    if (tick->receiver == holder && IsWool(tick->resource)) OnAnyWoolGained.raise();
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::ResourceHolderEvents, "Tarnwick.ForgewellFramework.ResourceHolderEvents") {
    f.field("woolResources", &Tarnwick::ForgewellFramework::ResourceHolderEvents::woolResources);
}
