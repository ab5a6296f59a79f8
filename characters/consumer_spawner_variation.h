#pragma once
/// The tuning of a customer spawner: what customers want, what they are, how often they come, how
/// many may be alive at once and what they pay.
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class ConsumerVariation;

class ConsumerSpawnerVariation : public eng::DataAsset {
public:
    /// The kinds a customer wants.
    std::vector<eng::Ref<Bank::Currency>> consumerDesiredRes;
    eng::Ref<ForgewellFramework::ConsumerVariation> consumerVariation;
    /// "Value": the spawn interval in seconds (float), at the upgrade asset's global level.
    Upgrades::InstanceUpgrade consumerIntervalUpgrade;
    /// "Value": the most customers alive (int), at the spawner's own level.
    Upgrades::InstanceUpgrade maxConsumers;
    /// "Value": the coins a customer pays (int), at the upgrade asset's global level.
    Upgrades::InstanceUpgrade rewardUpgrade;

    std::vector<eng::Ref<Bank::Currency>>& ConsumerDesiredRes() { return consumerDesiredRes; }
    ForgewellFramework::ConsumerVariation* ConsumerVariation() const { return consumerVariation.get(); }
    Upgrades::InstanceUpgrade& ConsumerIntervalUpgrade() { return consumerIntervalUpgrade; }
    Upgrades::InstanceUpgrade& MaxConsumers() { return maxConsumers; }
    Upgrades::InstanceUpgrade& RewardUpgrade() { return rewardUpgrade; }
};

}  // namespace Tarnwick::ForgewellFramework
