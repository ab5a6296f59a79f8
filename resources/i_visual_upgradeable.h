#pragma once
/// Something whose look follows the level of an upgrade (read by the visual upgrader).
#include "engine/core/scene_object.h"

namespace Tarnwick::Upgrades {
class InstanceUpgrade;
}

namespace Tarnwick::Utils {
class IPersistable;
}

namespace Tarnwick::ForgewellFramework {

class IVisualUpgradeable {
public:
    virtual ~IVisualUpgradeable() = default;
    virtual Upgrades::InstanceUpgrade* GetVisualUpgrade() = 0;
    virtual eng::SceneObject* GetSceneObject() = 0;
    /// Whose levels the visual level is read at; null: the persistence identity of the object.
    virtual Utils::IPersistable* GetVisualLevelOwner() { return nullptr; }
};

}  // namespace Tarnwick::ForgewellFramework
