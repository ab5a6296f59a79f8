/*
 * Puts wool into the character's holder and passes the holder's "adding" event on as the static
 * `OnWoldkeepGetWool`. The spawn methods raise nothing themselves: listeners hear of an addition
 * only through the holder's own event. Creation subscribes and destruction unsubscribes the same
 * holder.
 */
#include "game/woldkeep.h"

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ResourceHolder;

void Woldkeep::on_create() {
    // Without a holder at this point nothing is subscribed, and one assigned later is not picked
    // up here: the spawn methods would fill it, but this component would not forward its event.
    if (ResourceHolder* h = holder.get()) {
        h->OnCurrentResourcesChangedAdding.add(this, &Woldkeep::HandleResourcesAdded);
        subscribedHolder_ = h;
    }
}

void Woldkeep::on_destroy() {
    if (ResourceHolder* h = subscribedHolder_.get())
        h->OnCurrentResourcesChangedAdding.remove(this, &Woldkeep::HandleResourcesAdded);
    subscribedHolder_.reset();
}

void Woldkeep::HandleResourcesAdded(ResourceHolder* /*changed*/) { OnWoldkeepGetWool.raise(); }

void Woldkeep::AddOne(const eng::Ref<Bank::Currency>& currency) {
    if (ResourceHolder* h = holder.get()) h->AddResource(currency, true);
}

void Woldkeep::SpawnWool() { AddOne(woolCurrency); }
void Woldkeep::SpawnBlackWool() { AddOne(blackWoolCurrency); }
void Woldkeep::SpawnPurpleWool() { AddOne(purpleWoolCurrency); }

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::Woldkeep;
WK_COMPONENT(Woldkeep, "Tarnwick.Woldkeep.Woldkeep") {
    f.field("holder", &Woldkeep::holder);
    f.field("woolCurrency", &Woldkeep::woolCurrency);
    f.field("blackWoolCurrency", &Woldkeep::blackWoolCurrency);
    f.field("purpleWoolCurrency", &Woldkeep::purpleWoolCurrency);
    f.field("herdingPower", &Woldkeep::herdingPower);
}
WK_EXPOSE(Woldkeep, SpawnWool);
WK_EXPOSE(Woldkeep, SpawnBlackWool);
WK_EXPOSE(Woldkeep, SpawnPurpleWool);
