#pragma once
/// Shows, under a child named "UpgradeableVisual", the template that the building's visual
/// upgrade names for the building's own level. The building is the component on the same scene
/// object that offers a visual upgrade (`IVisualUpgradeable`).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Upgrades {
class InstanceUpgrade;
}
namespace Tarnwick::Utils {
class IPersistable;
}

namespace Tarnwick::ForgewellFramework {

class VisualUpgrader : public eng::Component {
  public:
    static constexpr const char* holderName = "UpgradeableVisual";
    /// Taken from the building at set-up.
    Upgrades::InstanceUpgrade* visualUpgrade = nullptr;
    Utils::IPersistable* persistable = nullptr;

    /// Finds the building on this scene object; logs an error when there is none.
    void Setup();
    /// Rebuilds the visual for the building's current level.
    void UpdateVisual();
    /// Advances the building's visual level by one, wrapping at the maximum, and rebuilds.
    void CycleVisualUpgrades();

    void on_start() override;
};

}  // namespace Tarnwick::ForgewellFramework
