#pragma once
/// A component that holds a pack of resources up to a capacity pack and reports every change.
/// Traders, converters, visuals and characters change holders only through these operations.
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "resources/resource_pack.h"

namespace Tarnwick::ForgewellFramework {

class ResourceHolder : public eng::Component {
public:
    /// After every addition or removal.
    eng::Event<ResourceHolder*> OnCurrentResourcesChanged;
    /// After every addition only.
    eng::Event<ResourceHolder*> OnCurrentResourcesChangedAdding;
    /// The pack actually added, after an addition that asked for visuals.
    eng::Event<ResourcePack> OnResourcesAdded;
    /// The pack actually removed, after a removal that asked for visuals.
    eng::Event<ResourcePack> OnResourcesRemoved;

    /// The most of each kind the holder may hold; an unlisted kind cannot be held.
    ResourcePack maxCapacity;
    /// Kinds this holder offers to traders.
    std::vector<eng::Ref<Bank::Currency>> wantedResourcesToGive;
    /// Kinds this holder accepts from traders.
    std::vector<eng::Ref<Bank::Currency>> wantedResourcesToReceive;
    ResourcePack currentResources;
    /// Set in authoring only: carrying brains treat the holder as busy.
    bool isTrading = false;

    /// The live pack (a handle to the holder's own list).
    ResourcePack CurrentResources() const { return currentResources; }
    ResourcePack MaxCapacity() const { return maxCapacity; }
    void SetMaxCapacity(ResourcePack capacity) { maxCapacity = std::move(capacity); }
    std::vector<eng::Ref<Bank::Currency>>& WantedResourcesToGive() { return wantedResourcesToGive; }
    void SetWantedResourcesToGive(std::vector<eng::Ref<Bank::Currency>> kinds) { wantedResourcesToGive = std::move(kinds); }
    std::vector<eng::Ref<Bank::Currency>>& WantedResourcesToReceive() { return wantedResourcesToReceive; }
    void SetWantedResourcesToReceive(std::vector<eng::Ref<Bank::Currency>> kinds) {
        wantedResourcesToReceive = std::move(kinds);
    }
    bool IsTrading() const { return isTrading; }
    /// Total held equals total capacity (equality: an over-full holder is not full).
    bool IsFull() const;

    bool CanFitAny(const ResourcePack& pack) const;
    void AddResource(const eng::Ref<Bank::Currency>& resource, bool mustPlayVisual);
    void AddResources(const ResourcePack& pack, bool mustPlayVisual);
    void RemoveResource(const eng::Ref<Bank::Currency>& resource, bool mustPlayVisual);
    void RemoveResources(const ResourceQuantityPair& pair, bool mustPlayVisual);
    void RemoveResources(const ResourcePack& pack, bool mustPlayVisual);
    /// The held count of that kind equals its capacity count.
    bool IsFullWith(const eng::Ref<Bank::Currency>& currency) const;
};

}  // namespace Tarnwick::ForgewellFramework
