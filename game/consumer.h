#pragma once
/// On a customer: every addition to its holder raises `OnAddedResourceToConsumer` once.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
}

namespace Tarnwick::Woldkeep {

class Consumer : public eng::Component {
public:
    /// A customer received resources.
    inline static eng::StaticEvent<> OnAddedResourceToConsumer;
    /// What the customer has received.
    eng::Ref<ForgewellFramework::ResourceHolder> holder;

    void on_create() override;
    void on_destroy() override;

private:
    void HandleResourceAdded(ForgewellFramework::ResourceHolder* changed);
    eng::Ref<ForgewellFramework::ResourceHolder> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
