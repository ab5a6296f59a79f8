#pragma once
/// Turns the changes of the holder on the same scene object into the static wool events that the
/// tutorial and feedback listen to.
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "resources/resource_pack.h"

namespace Tarnwick::ForgewellFramework {

class ResourceHolder;
class TradeTickInfo;

class ResourceHolderEvents : public eng::Component {
public:
    /// A wool kind arrived in a watched holder (once per wool kind present in the change).
    inline static eng::StaticEvent<> OnAnyWoolGained;
    /// A wool unit left a watched holder through a trade.
    inline static eng::StaticEvent<> OnAnyWoolRemoved;
    std::vector<eng::Ref<Bank::Currency>> woolResources;
    /// One pack of 1 unit per wool kind, rebuilt on the first frame.
    std::vector<ResourcePack> woolPacks;
    eng::Ref<ResourceHolder> holder;

    void on_start() override;
    void on_destroy() override;

    void Check(ResourcePack pack);
    void CheckTradeTick(TradeTickInfo* tick);

private:
    bool IsWool(const eng::Ref<Bank::Currency>& resource) const;
    bool subscribed_ = false;
};

}  // namespace Tarnwick::ForgewellFramework
