#pragma once
/// The tuning of a helper spawner: what helpers collect and deliver, what they are, how often they
/// come, how many there may be, and the spawner's look.
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class HelperVariation;

class HelperSpawnerVariation : public eng::DataAsset {
public:
    /// Kinds a helper takes from traders.
    std::vector<eng::Ref<Bank::Currency>> ConsumerResToCollect;
    /// Kinds a helper hands to traders.
    std::vector<eng::Ref<Bank::Currency>> ConsumerResToDeliver;
    eng::Ref<ForgewellFramework::HelperVariation> HelperVariation;
    /// "Value": seconds between spawns (float), at the spawner's level.
    Upgrades::InstanceUpgrade HelperIntervalUpgrade;
    /// "Value": the most helpers (int), at the spawner's level.
    Upgrades::InstanceUpgrade MaxConsumers;
    /// The level that picks the spawner's look.
    Upgrades::InstanceUpgrade VisualUpgrade;
};

}  // namespace Tarnwick::ForgewellFramework
