#pragma once
/// Marks a herding character: sheep flee from it, and the herder's one carries wool in `holder`.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
}

namespace Tarnwick::Woldkeep {

class Woldkeep : public eng::Component {
public:
    /// Raised once for every addition of resources to `holder`, whatever was added.
    inline static eng::StaticEvent<> OnWoldkeepGetWool;

    /// The wool the character carries; absent on a character that only herds.
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<Bank::Currency> woolCurrency;
    eng::Ref<Bank::Currency> blackWoolCurrency;
    eng::Ref<Bank::Currency> purpleWoolCurrency;
    /// Factor on the length of a fleeing sheep's step (not on its speed).
    float herdingPower = 1;

    float HerdingPower() const { return herdingPower; }

    /// Each adds one unit of its wool to `holder` (with the visual); nothing without a holder.
    void SpawnWool();
    void SpawnBlackWool();
    void SpawnPurpleWool();

    void on_create() override;
    void on_destroy() override;

private:
    void AddOne(const eng::Ref<Bank::Currency>& currency);
    void HandleResourcesAdded(ForgewellFramework::ResourceHolder* changed);
    // The holder subscribed to at creation, so that a later change of `holder` cannot leave a
    // dangling subscription behind.
    eng::Ref<ForgewellFramework::ResourceHolder> subscribedHolder_;
};

}  // namespace Tarnwick::Woldkeep
