/*
 * Relays additions to one customer's holder as a static event without arguments, so listeners
 * learn that a customer received something but not which one.
 */
#include "game/consumer.h"

#include "engine/data/fields.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

void Consumer::on_create() {
    ForgewellFramework::ResourceHolder* h = holder.get();
    if (h == nullptr) return;
    // Kept apart from the public field so that on_destroy unsubscribes from this same holder even
    // if the field changes.
    subscribed_ = h;
    h->OnCurrentResourcesChangedAdding.add(this, &Consumer::HandleResourceAdded);
}

void Consumer::on_destroy() {
    if (ForgewellFramework::ResourceHolder* h = subscribed_.get())
        h->OnCurrentResourcesChangedAdding.remove(this, &Consumer::HandleResourceAdded);
}

void Consumer::HandleResourceAdded(ForgewellFramework::ResourceHolder* /*changed*/) { OnAddedResourceToConsumer.raise(); }

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::Consumer, "Tarnwick.Woldkeep.Consumer") {
    f.field("holder", &Tarnwick::Woldkeep::Consumer::holder);
}
