#pragma once
/// The upgradeable settings of a converter (asset menu "Forgewell Framework/Converter Variation",
/// default file name "NewConverterVariation"). A converter works on its own run-time copy, so
/// that levels are per converter.
#include "engine/core/data_asset.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

class ConverterVariation : public eng::DataAsset {
public:
    /// Attribute "Conversion": the recipes (`ConversionMenu`) of the level.
    Upgrades::InstanceUpgrade Conversions;
    /// Attribute "Multiplier": the speed factor (float).
    Upgrades::InstanceUpgrade ConversionSpeedMultiplier;
    /// Attribute "Capacity": the input holder's capacity pack.
    Upgrades::InstanceUpgrade InputCapacity;
    /// Attribute "Capacity": the output holder's capacity pack.
    Upgrades::InstanceUpgrade OutputCapacity;
    /// Selects the converter's look.
    Upgrades::InstanceUpgrade VisualUpgrade;
};

}  // namespace Tarnwick::ForgewellFramework
