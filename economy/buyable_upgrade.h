#pragma once
/// A pad that raises an upgrade's level by one each time it is bought.
#include "economy/buyable.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

class BuyableUpgrade : public Buyable {
public:
    Upgrades::InstanceUpgrade upgrade;

    Upgrades::InstanceUpgrade& Upgrade() { return upgrade; }

    void on_create() override;
    void on_destroy() override;

private:
    void RaiseLevel();
};

}  // namespace Tarnwick::ForgewellFramework
