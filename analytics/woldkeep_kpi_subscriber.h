#pragma once
/// The farm's subscriber: on top of launches, play time and frame rate, it reports purchases,
/// upgrades, tiles, machine and queue levels, finished coin transactions and currency totals.
#include <optional>
#include <string>

#include "analytics/kpi_subscriber.h"

namespace Tarnwick::Tutorials {
class Step;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::Upgrades {
class Upgrade;
}
namespace Tarnwick::ForgewellFramework {
class Tile;
class TileBoughtType;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class WoldkeepKPISubscriber : public KPI::TarnwickKPISubscriber {
  public:
    eng::Ref<Bank::Currency> valueCurrency;
    eng::Ref<Upgrades::Upgrade> shearerUpgrade;
    eng::Ref<Upgrades::Upgrade> salesPriceUpgrade;
    eng::Ref<Upgrades::Upgrade> consumerFrequencyUpgrade;
    eng::Ref<ForgewellFramework::TileBoughtType> fieldType;
    eng::Ref<ForgewellFramework::TileBoughtType> customerType;

    std::optional<SaveSystem::PersistentInt> totalPurchases;
    std::optional<SaveSystem::PersistentInt> totalFieldTiles;
    std::optional<SaveSystem::PersistentInt> totalCustomerTiles;

    void SubscribeToEvents(KPI::KPIManager& m) override;
    void UnsubscribeToEvents(KPI::KPIManager& m) override;
    void SubscribeToEventsCPI(KPI::KPIManager& m) override;
    void UnsubscribeToEventsCPI(KPI::KPIManager& m) override;
    void SubscribeToEventsRR(KPI::KPIManager& m) override;
    void UnsubscribeToEventsRR(KPI::KPIManager& m) override;

    void HandleTileBought(ForgewellFramework::Tile* tile);
    void HandlePurchase();
    void HandleMachineLevel(int level);
    void HandlePadUpgrade(Upgrades::Upgrade* upgrade);
    void HandleAnyBought();
    void HandleTransaction(int value, std::string currencyName, std::string transactionType);
    void HandleQueueLevel(int level);
    void HandleShearerLevel(int oldLevel, int newLevel);
    void HandleSalesPriceLevel(int oldLevel, int newLevel);
    void HandleConsumerFrequencyLevel(int oldLevel, int newLevel);
    void HandleFirstInput();
    void HandleStepStarted(Tutorials::Step* step);
    void HandleCurrencyUpdate(int oldValue, int newValue);

  private:
    void UpgradeLog(const std::string& name);
    void Send(const std::string& name);
    bool subscribed_ = false;
    bool cpi_ = false;
    bool rr_ = false;
    /// A pad's upgrade was logged with its purchase just before the pad's own purchase event.
    bool padUpgradeLogged_ = false;
};

}  // namespace Tarnwick::Woldkeep
