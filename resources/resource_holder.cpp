/*
 * Applies changes to a holder's pack and announces them. The single-unit and pair overloads wrap
 * their argument in a pack and pass it on, so the limits and the event order are settled in the
 * two pack versions. There the pack changes first, then the optional visual event carries what
 * moved, and the general change events come last.
 */
#include "resources/resource_holder.h"

#include "economy/currency.h"
#include "engine/data/fields.h"

namespace Tarnwick::ForgewellFramework {

bool ResourceHolder::IsFull() const {
    // Compares sums over all kinds: 7 + 3 held is full against a capacity of 5 + 5.
    return currentResources.GetTotalResourceCount() == maxCapacity.GetTotalResourceCount();
}

bool ResourceHolder::CanFitAny(const ResourcePack& pack) const { return currentResources.CanFitAny(pack, maxCapacity); }

void ResourceHolder::AddResource(const eng::Ref<Bank::Currency>& resource, bool mustPlayVisual) {
    AddResources(ResourcePack::Of(resource, 1), mustPlayVisual);
}

void ResourceHolder::AddResources(const ResourcePack& pack, bool mustPlayVisual) {
    ResourcePack added = currentResources.FitWhatPossible(pack, maxCapacity);
    if (mustPlayVisual) OnResourcesAdded.raise(added);
    // Raised even when nothing fitted, so listeners cannot take it as proof of a difference.
    OnCurrentResourcesChanged.raise(this);
    OnCurrentResourcesChangedAdding.raise(this);
}

void ResourceHolder::RemoveResource(const eng::Ref<Bank::Currency>& resource, bool mustPlayVisual) {
    RemoveResources(ResourcePack::Of(resource, 1), mustPlayVisual);
}

void ResourceHolder::RemoveResources(const ResourceQuantityPair& pair, bool mustPlayVisual) {
    RemoveResources(ResourcePack::Of(pair.resource, pair.quantity), mustPlayVisual);
}

void ResourceHolder::RemoveResources(const ResourcePack& pack, bool mustPlayVisual) {
    // Asking for 5 when 2 are held returns a pack of 2 and leaves 0.
    ResourcePack removed = currentResources.Remove(pack);
    if (mustPlayVisual) OnResourcesRemoved.raise(removed);
    OnCurrentResourcesChanged.raise(this);
}

bool ResourceHolder::IsFullWith(const eng::Ref<Bank::Currency>& currency) const {
    return currentResources.GetResourceCount(currency) == maxCapacity.GetResourceCount(currency);
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::ResourceHolder, "Tarnwick.ForgewellFramework.ResourceHolder") {
    using Tarnwick::ForgewellFramework::ResourceHolder;
    f.field("maxCapacity", &ResourceHolder::maxCapacity);
    f.field("wantedResourcesToGive", &ResourceHolder::wantedResourcesToGive);
    f.field("wantedResourcesToReceive", &ResourceHolder::wantedResourcesToReceive);
    f.field("currentResources", &ResourceHolder::currentResources);
    f.field("isTrading", &ResourceHolder::isTrading);
}
