#pragma once
/// Sends helpers that carry resources between traders on their own and never leave. The interval
/// and the maximum are the spawner's own levels, which follow their assets' global levels (a level
/// bought on a pad takes effect at once).
#include "characters/helper_spawner_variation.h"
#include "characters/npc_spawner.h"
#include "resources/i_visual_upgradeable.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

class HelperSpawner : public NPCSpawner, public IVisualUpgradeable {
public:
    /// The authored tuning.
    eng::Ref<HelperSpawnerVariation> variation;
    /// Not read.
    eng::Ref<Bank::Currency> coinCurrency;
    /// The run-time copy of `variation`.
    eng::Ref<HelperSpawnerVariation> data;

    HelperSpawnerVariation* Data() const { return data.get(); }
    /// The copy's visual upgrade once created, the authored one before (null without variation).
    Upgrades::InstanceUpgrade* GetVisualUpgrade() override;
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }

    void on_create() override;
    void on_destroy() override;

protected:
    eng::Routine SpawnNPCCo() override;
    std::string_view LogTag() const override { return "[HelperSpawner] "; }
};

}  // namespace Tarnwick::ForgewellFramework
