#pragma once
/// A trading point: the vendor holder on the trader's object and a trigger volume. At a fixed
/// interval the trader moves one unit each way between the vendor and every client in the volume
/// that agrees to trade; each unit moved raises `OnTick`.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class ResourceHolder;
class TradeTickInfo;
class TriggerEventSender;

class ResourceTrader : public eng::Component {
public:
    /// One unit moved (holders have changed already). The info lives for the raise.
    inline static eng::StaticEvent<TradeTickInfo*> OnTick;
    /// A client began to trade.
    inline static eng::StaticEvent<ResourceHolder*> OnTransactionStart;
    /// A client stopped trading or left.
    inline static eng::StaticEvent<ResourceHolder*> OnTransactionEnd;

    /// The volume that defines the trading area.
    eng::Ref<TriggerEventSender> trigger;
    /// Whether one pass may both give to and take from the same client.
    bool giveAndTakeSameTime = true;
    /// Tag a client must have to deliver to the vendor (empty: any).
    std::string giverTag;
    /// Tag a client must have to collect from the vendor (empty: any).
    std::string receiverTag;
    eng::Ref<ResourceHolder> vendorHolder;
    /// Holders whose colliders entered the volume, in order of entry.
    std::vector<eng::Ref<ResourceHolder>> clientsInRange;
    std::vector<eng::Ref<ResourceHolder>> clientsTrading;
    float tradeTickTimer = 0;
    /// Copied from the general configuration at creation.
    float resourceTradingInterval = 0.75f;

    ResourceHolder* VendorHolder() const;
    /// The client may collect a unit from `vendor`.
    bool GetTradeIsAgreedCollect(ResourceHolder* vendor, ResourceHolder* client) const;
    /// The client may deliver a unit to `vendor`.
    bool GetTradeIsAgreedDeliver(ResourceHolder* vendor, ResourceHolder* client) const;
    /// Collect or deliver with this trader's vendor.
    bool GetTradeIsMutuallyAgreed(ResourceHolder* client) const;
    /// One trading step: at most one unit each way, the first eligible kind of the client's lists.
    void TradeTick(ResourceHolder* client);

    void HandleTriggerEnter(eng::Collider& other);
    void HandleTriggerStay(eng::Collider& other);
    void HandleTriggerExit(eng::Collider& other);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    Bank::Currency* FirstToGive(ResourceHolder* vendor, ResourceHolder* client) const;
    Bank::Currency* FirstToTake(ResourceHolder* vendor, ResourceHolder* client) const;
    void TickPass();
    eng::Ref<TriggerEventSender> subscribedTrigger_;
};

}  // namespace Tarnwick::ForgewellFramework
