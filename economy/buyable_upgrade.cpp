#include "economy/buyable_upgrade.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace Tarnwick::ForgewellFramework {

void BuyableUpgrade::on_create() {
    Buyable::on_create();
    OnBought.add(this, &BuyableUpgrade::RaiseLevel);
}

void BuyableUpgrade::on_destroy() {
    OnBought.remove(this, &BuyableUpgrade::RaiseLevel);
    Buyable::on_destroy();
}

void BuyableUpgrade::RaiseLevel() {
    if (Upgrades::Upgrade* asset = upgrade.Upgrade())
        asset->IncreaseLevel();
    else
        eng::log::error("[BuyableUpgrade] " + scene_object().name() + " was bought but has no upgrade to raise.");
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::BuyableUpgrade;
WK_COMPONENT(BuyableUpgrade, "Tarnwick.ForgewellFramework.BuyableUpgrade") {
    f.base<Tarnwick::ForgewellFramework::Buyable>();
    f.field("upgrade", &BuyableUpgrade::upgrade);
}
