/*
 * Moves resource units between a vendor and the clients standing in a trigger volume. Enter and
 * exit events maintain the in-range list, while stay events drive a timer that starts a pass over
 * that list. A pass compares whether a client can trade now with whether it is in the trading
 * list, raises the start or end event on a difference, and then moves the units. The handlers are
 * subscribed on creation and removed on destruction from the sender remembered for that purpose.
 */
#include "resources/resource_trader.h"

#include <algorithm>

#include "economy/currency.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "foundation/game_manager.h"
#include "foundation/general_config.h"
#include "resources/resource_holder.h"
#include "resources/trade_tick_info.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::ForgewellFramework {
namespace {

using Kinds = std::vector<eng::Ref<Bank::Currency>>;
using Clients = std::vector<eng::Ref<ResourceHolder>>;

bool Lists(const Kinds& kinds, const eng::Ref<Bank::Currency>& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool Holds(const Clients& clients, const eng::Ref<ResourceHolder>& client) {
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

bool HasTag(const ResourceHolder& holder, const std::string& tag) {
    return tag.empty() || holder.scene_object().compare_tag(tag);
}

}  // namespace

ResourceHolder* ResourceTrader::VendorHolder() const { return vendorHolder.get(); }

// Walks the client's wish list in order, so that order sets the priority. A kind qualifies when
// the vendor offers it and has a unit, and the client is below its capacity. A kind missing from
// the capacity pack counts as capacity 0 and is therefore refused.
Bank::Currency* ResourceTrader::FirstToGive(ResourceHolder* vendor, ResourceHolder* client) const {
    if (!vendor || !client || !HasTag(*client, receiverTag)) return nullptr;
    for (const auto& kind : client->wantedResourcesToReceive) {
        if (!Lists(vendor->wantedResourcesToGive, kind)) continue;
        if (vendor->currentResources.GetResourceCount(kind) < 1) continue;
        if (client->currentResources.GetResourceCount(kind) < client->maxCapacity.GetResourceCount(kind))
            return kind.get();
    }
    return nullptr;
}

// The mirror of `FirstToGive`: the client's give list sets the order, and the vendor needs the
// room. A vendor holding 20 of 20 is skipped for that kind, and the next kind is tried.
Bank::Currency* ResourceTrader::FirstToTake(ResourceHolder* vendor, ResourceHolder* client) const {
    if (!vendor || !client || !HasTag(*client, giverTag)) return nullptr;
    for (const auto& kind : client->wantedResourcesToGive) {
        if (!Lists(vendor->wantedResourcesToReceive, kind)) continue;
        if (vendor->currentResources.GetResourceCount(kind) < vendor->maxCapacity.GetResourceCount(kind) &&
            client->currentResources.GetResourceCount(kind) >= 1)
            return kind.get();
    }
    return nullptr;
}

bool ResourceTrader::GetTradeIsAgreedCollect(ResourceHolder* vendor, ResourceHolder* client) const {
    return FirstToGive(vendor, client) != nullptr;
}

bool ResourceTrader::GetTradeIsAgreedDeliver(ResourceHolder* vendor, ResourceHolder* client) const {
    return FirstToTake(vendor, client) != nullptr;
}

// Only a query: it changes no list or quantity, so `TickPass` can ask before it decides which
// events to raise. A null client or vendor gives false, because both searches then find nothing.
bool ResourceTrader::GetTradeIsMutuallyAgreed(ResourceHolder* client) const {
    ResourceHolder* vendor = vendorHolder.get();
    return GetTradeIsAgreedCollect(vendor, client) || GetTradeIsAgreedDeliver(vendor, client);
}

void ResourceTrader::TradeTick(ResourceHolder* client) {
    ResourceHolder* vendor = vendorHolder.get();
    if (!vendor || !client) return;
    if (Bank::Currency* kind = FirstToGive(vendor, client)) {
        client->AddResource(kind, false);
        vendor->RemoveResource(kind, false);
        TradeTickInfo tick(vendor, client, kind);
        OnTick.raise(&tick);
        // With the flag off, a successful give ends the step, so the trader takes from a client
        // only when it had nothing to give it.
        if (!giveAndTakeSameTime) return;
    }
    // The client may have gone during the give's listeners.
    if (!eng::is_alive(client) || !vendorHolder) return;
    // Chosen after the give, so this search sees the quantities as the give and its listeners left
    // them.
    if (Bank::Currency* kind = FirstToTake(vendor, client)) {
        client->RemoveResource(kind, false);
        vendor->AddResource(kind, false);
        TradeTickInfo tick(client, vendor, kind);
        OnTick.raise(&tick);
    }
}

void ResourceTrader::HandleTriggerEnter(eng::Collider& other) {
    ResourceHolder* holder = other.scene_object().get_component<ResourceHolder>();
    // The check for duplicates keeps an object with several colliders from being served twice in
    // one pass.
    if (holder && !Holds(clientsInRange, holder)) clientsInRange.emplace_back(holder);
}

void ResourceTrader::HandleTriggerExit(eng::Collider& other) {
    ResourceHolder* holder = other.scene_object().get_component<ResourceHolder>();
    // A holder that is no longer listed is ignored, so a second exit raises no second end event.
    if (!holder || !Holds(clientsInRange, holder)) return;
    std::erase(clientsInRange, eng::Ref<ResourceHolder>(holder));
    if (Holds(clientsTrading, holder)) {
        // Both lists have dropped the client before the event, so listeners already see it gone.
        std::erase(clientsTrading, eng::Ref<ResourceHolder>(holder));
        OnTransactionEnd.raise(holder);
    }
}

// Every stay contact advances the timer, so with several colliders in the volume passes come
// correspondingly more often; each pass serves every client in range.
void ResourceTrader::HandleTriggerStay(eng::Collider& /*other*/) {
    if (clientsInRange.empty()) return;
    // The timer starts at 0, so the first contact trades at once. With an interval of 0.75 s, a
    // step of 0.02 s and one collider, the next pass comes on the 38th contact after that.
    if (tradeTickTimer == 0 || tradeTickTimer >= resourceTradingInterval) TickPass();
    tradeTickTimer += eng::time::fixed_delta_time();
}

void ResourceTrader::TickPass() {
    tradeTickTimer = 0;
    // Uses an index because entries are erased during the loop and listeners may change the list.
    for (std::size_t i = 0; i < clientsInRange.size();) {
        // A copy of the handle, since a reference into the list could dangle after a listener
        // changes it.
        const eng::Ref<ResourceHolder> client = clientsInRange[i];
        // A client that is gone (destroyed, or deactivated: its contacts ended without an exit) is
        // dropped silently.
        ResourceHolder* holder = client.get();
        if (!holder || !holder->scene_object().active_in_hierarchy()) {
            std::erase(clientsTrading, client);
            // The next client slides into slot `i`, so the loop continues without advancing.
            clientsInRange.erase(clientsInRange.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A client that only collects and holds 9 of 10 agrees, starts trading and gets its last
        // unit in this pass. On the next pass it no longer agrees, and the end event is raised
        // then.
        const bool agreed = GetTradeIsMutuallyAgreed(holder);
        const bool trading = Holds(clientsTrading, client);
        if (trading && !agreed) {
            OnTransactionEnd.raise(holder);
            std::erase(clientsTrading, client);
        }
        if (agreed && !trading) {
            OnTransactionStart.raise(holder);
            clientsTrading.push_back(client);
        }
        if (agreed) TradeTick(holder);
        ++i;
    }
}

void ResourceTrader::on_create() {
    vendorHolder = eng::Ref<ResourceHolder>(get_component<ResourceHolder>());
    if (TriggerEventSender* sender = trigger.get()) {
        sender->OnEnter.add(this, &ResourceTrader::HandleTriggerEnter);
        sender->OnStay.add(this, &ResourceTrader::HandleTriggerStay);
        sender->OnExit.add(this, &ResourceTrader::HandleTriggerExit);
        // Remembers the sender that was subscribed to, so that `on_destroy` finds it even if
        // `trigger` is changed later.
        subscribedTrigger_ = trigger;
    } else {
        eng::log::error("[ResourceTrader] " + scene_object().name() + " has no trigger; it will not trade.");
    }
    if (GeneralConfig* config = GameManager::GeneralConfig()) {
        resourceTradingInterval = config->ResourceTradingInterval;
    } else {
        eng::log::warning("[ResourceTrader] No general configuration found; " + scene_object().name() +
                          " trades every " + std::to_string(resourceTradingInterval) + " s.");
    }
}

void ResourceTrader::on_start() { GameManager::SubscribeResourceTrader(eng::Ref<ResourceTrader>(this)); }

void ResourceTrader::on_destroy() {
    // The sender was given this component's raw pointer and may outlive it, so the handlers must
    // go. If the sender is already gone, there is nothing to remove.
    if (TriggerEventSender* sender = subscribedTrigger_.get()) {
        sender->OnEnter.remove(this, &ResourceTrader::HandleTriggerEnter);
        sender->OnStay.remove(this, &ResourceTrader::HandleTriggerStay);
        sender->OnExit.remove(this, &ResourceTrader::HandleTriggerExit);
    }
    subscribedTrigger_.reset();
}

}  // namespace Tarnwick::ForgewellFramework

// Registers only the settings. The vendor and interval are set in `on_create`, and the client
// lists are runtime state.
WK_COMPONENT(Tarnwick::ForgewellFramework::ResourceTrader, "Tarnwick.ForgewellFramework.ResourceTrader") {
    using Tarnwick::ForgewellFramework::ResourceTrader;
    f.field("trigger", &ResourceTrader::trigger);
    f.field("giveAndTakeSameTime", &ResourceTrader::giveAndTakeSameTime);
    f.field("giverTag", &ResourceTrader::giverTag);
    f.field("receiverTag", &ResourceTrader::receiverTag);
}
