#include "economy/buyable_upgrade.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace Tarnwick::ForgewellFramework {

int BuyableUpgrade::NextPrice() const {
    Upgrades::Upgrade* asset = upgrade.Upgrade();
    if (asset == nullptr || asset->IsMaxedOut()) return 0;
    Upgrades::IntAttribute* price = asset->CostAttribute();
    return price ? price->NextValue() : 0;
}

void BuyableUpgrade::on_create() {
    if (const int price = NextPrice(); price > 0) SetDefaultCost(price);
    Buyable::on_create();
    OnBought.add(this, &BuyableUpgrade::RaiseLevel);
}

void BuyableUpgrade::on_start() {
    Buyable::on_start();
    if (Upgrades::Upgrade* asset = upgrade.Upgrade(); asset != nullptr && asset->IsMaxedOut())
        scene_object().set_active(false);
}

void BuyableUpgrade::on_destroy() {
    OnBought.remove(this, &BuyableUpgrade::RaiseLevel);
    Buyable::on_destroy();
}

void BuyableUpgrade::RaiseLevel() {
    Upgrades::Upgrade* asset = upgrade.Upgrade();
    if (asset == nullptr) {
        eng::log::error("[BuyableUpgrade] " + scene_object().name() + " was bought but has no upgrade to raise.");
        return;
    }
    asset->IncreaseLevel();
    OnAnyUpgradeRaised.raise(asset);
    // The next level is sold on the same pad; at the last level there is nothing left to sell.
    if (const int price = NextPrice(); price > 0) {
        SetDefaultCost(price);  // the full price of the level on sale, as a restart would ask it
        SetCost(price);
    } else {
        SetMax();
        scene_object().set_active(false);
    }
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::BuyableUpgrade;
WK_COMPONENT(BuyableUpgrade, "Tarnwick.ForgewellFramework.BuyableUpgrade") {
    f.base<Tarnwick::ForgewellFramework::Buyable>();
    f.field("upgrade", &BuyableUpgrade::upgrade);
}
