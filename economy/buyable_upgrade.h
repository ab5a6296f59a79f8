#pragma once
/// A pad that raises an upgrade's level by one each time it is bought, then asks the price of the
/// level after that (the upgrade's price table), so that one pad sells every level in turn; it
/// hides itself once the upgrade stands on its last level. A new pad asks the price of the next
/// level; a partly paid one keeps what is left to pay.
#include "economy/buyable.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

class BuyableUpgrade : public Buyable {
public:
    Upgrades::InstanceUpgrade upgrade;

    Upgrades::InstanceUpgrade& Upgrade() { return upgrade; }

    /// Any pad raised its upgrade's level (after the raise): the upgrade asset.
    inline static eng::StaticEvent<Upgrades::Upgrade*> OnAnyUpgradeRaised;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void RaiseLevel();
    /// The price of the upgrade's next level; 0 when it has none (maxed out or no price table).
    int NextPrice() const;
};

}  // namespace Tarnwick::ForgewellFramework
