#pragma once
/// A kind of character: its template, its brain and its upgradeable capacity, speed and gathering.
/// Every character works on its own run-time copy (see `CharacterControl`), and every copy makes
/// its own brain copy on first use.
#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "persistence/persistable.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

class CharacterBrain;

class CharacterVariation : public eng::DataAsset {
  public:
    /// The new speed (the speed upgrade's value at its new global level) after that level changed.
    eng::Event<float> OnMoveSpeedChanged;
    /// The character's template, instantiated by the spawners.
    eng::Ref<eng::SceneObject> characterTemplate;
    /// The authored brain (never driven itself: see `Brain()`).
    eng::Ref<CharacterBrain> brain;
    /// Carrying capacity: "Capacity" (a resource pack); customers also "MinMax" (a 3-float vector).
    Upgrades::InstanceUpgrade capacityUpgrade;
    /// Movement speed: "Value" (float, units per second).
    Upgrades::InstanceUpgrade movementSpeedUpgrade;
    /// Gathering rate (read by no run-time operation).
    Upgrades::InstanceUpgrade resourceGatherUpgrade;
    /// This variation's own copy of `brain`, made on first use; never copied with the variation.
    eng::Ref<CharacterBrain> brainInstanced;

    /// This variation's brain copy, made from `brain` when it is not alive; null without a brain.
    CharacterBrain* Brain();
    eng::SceneObject* CharacterTemplate() const { return characterTemplate.get(); }
    Upgrades::InstanceUpgrade& CapacityUpgrade() { return capacityUpgrade; }
    Upgrades::InstanceUpgrade& MovementSpeedUpgrade() { return movementSpeedUpgrade; }
    Upgrades::InstanceUpgrade& ResourceGatherUpgrade() { return resourceGatherUpgrade; }

    /// How the levels of characters of this kind persist.
    virtual Utils::PersistencyType GetPersistencyType() = 0;

    /// Subscribes to the speed upgrade's level changes (the authored asset and every copy).
    void on_loaded() override;
    /// Leaves the speed upgrade's listeners: a released copy takes its subscription with it.
    ~CharacterVariation() override;

  private:
    void HandleSpeedLevelChanged(int oldLevel, int newLevel);
    eng::Ref<Upgrades::Upgrade> subscribedSpeedUpgrade_;
    eng::Connection speedConnection_;
};

}  // namespace Tarnwick::ForgewellFramework
