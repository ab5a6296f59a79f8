#pragma once
/// Keeps a holder's stack of pooled objects in step with the holder: one object per unit, named
/// after its kind + "Prefab". Visual additions and removals add and remove objects; during trading
/// the giver's visual hands the unit's object to the tick and the receiver's visual flies it into
/// its next free slot.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "resources/resource_pack.h"

namespace Tarnwick::Utils {
class Stack;
}

namespace Tarnwick::ForgewellFramework {

class ResourceHolder;
class TradeTickInfo;

class ResourceHolderVisual : public eng::Component {
public:
    /// The holder of the same scene object, found at creation.
    eng::Ref<ResourceHolder> holder;
    eng::Ref<Utils::Stack> stack;
    /// What the visual currently shows.
    ResourcePack currentResources;

    void on_create() override;
    void on_destroy() override;
    virtual void ResourcesAdded(ResourcePack pack);
    virtual void ResourcesRemoved(ResourcePack pack);
    virtual void HandleTradeTick(TradeTickInfo* tick);

private:
    /// A pooled object for one unit of `kind`, at this object's position, or null (logged by the pool).
    eng::SceneObject* NewObjectFor(const Bank::Currency& kind) const;
    void ReceiveObject(TradeTickInfo* tick);
    eng::Ref<ResourceHolder> subscribed_;
};

}  // namespace Tarnwick::ForgewellFramework
