#pragma once
/// A shearing machine powered by a treadmill. The herder on the treadmill keeps the energy
/// generator running; off it, energy drains once per second of game time. While there is energy
/// the machine takes one waiting sheep at a time and triggers its pull animation, whose closing
/// event calls `ExpelSheep` to throw the sheep out in a jump. Energy gates only the taking of the
/// next sheep. The speed level is kept per machine (scene-persistent) on the wool converter's
/// `ConversionSpeedMultiplier` and sets the animation's playback speed.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/math/animation_curve.h"
#include "persistence/persistable.h"

namespace eng {
class Collider;
namespace anim {
class Animator;
}
namespace render {
class Material;
}
}  // namespace eng

namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class Buyable;
class CharacterVisualByInput;
class Converter;
class ResourceHolder;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Upgrades {
class InstanceUpgrade;
}

namespace Tarnwick::Woldkeep {

class Sheep;

class SheepMachine : public eng::Component, public Utils::IPersistable {
public:
    /// After a machine upgrade was bought, after `OnMachineUpgraded`; the new level.
    inline static eng::StaticEvent<int> OnAnyMachineUpgraded;
    /// After a machine upgrade was bought; the new level.
    eng::Event<int> OnMachineUpgraded;
    /// A sheep is taken in (start of its shearing).
    inline static eng::StaticEvent<Sheep*> OnSheepEnteredMachine;
    inline static eng::StaticEvent<> OnMachineStartCharging;
    inline static eng::StaticEvent<> OnMachineStopCharging;
    /// The machine took a sheep while it was not working.
    inline static eng::StaticEvent<> OnMachineBeganWorking;
    /// The energy fell from some to none.
    inline static eng::StaticEvent<> OnMachineTurnedOff;
    /// A sheep was thrown out and none is waiting.
    inline static eng::StaticEvent<> OnMachineIdle;
    inline static eng::StaticEvent<> OnMachineSuckSheep;
    inline static eng::StaticEvent<> OnMachineExpelSheep;

    /// The float property of the treadmill material that scrolls the belt.
    static constexpr std::string_view kBeltSpeedProperty = "Vector1_5e1b7c2a94d84f0b8a3c6d19e07f42b6";

    // Authored.
    eng::Ref<Bank::Currency> energyCurrency;
    int energyDecayPerSecond = 0;
    float treadmillSpeed = 0;
    float sheepFlyHeight = 0;
    float sheepFlyTime = 0;
    eng::AnimationCurve sheepFlyEasing;
    eng::BoundEvent<> expelSheepEvent;
    eng::Ref<eng::anim::Animator> animator;
    eng::Ref<eng::SceneObject> sheepOutputPosition;
    eng::Ref<eng::SceneObject> sheepLandingPosition;
    eng::Ref<eng::SceneObject> sheepShearingPosition;
    eng::Ref<ForgewellFramework::TriggerEventSender> sheepTrigger;
    eng::Ref<ForgewellFramework::TriggerEventSender> playerTrigger;
    eng::Ref<ForgewellFramework::Converter> woolConverter;
    eng::Ref<ForgewellFramework::Converter> energyGenerator;
    eng::Ref<ForgewellFramework::ResourceHolder> energyHolder;
    eng::Ref<eng::render::Material> treadmillMaterial;
    /// Where the next speed level is bought; hidden once there is none.
    eng::Ref<ForgewellFramework::Buyable> machineUpgradeBuyable;

    // Run time.
    eng::Ref<Sheep> currentSheep;
    /// Waiting at the intake, first come first served.
    std::vector<eng::Ref<Sheep>> nextSheep;
    float energyDecayTimer = 0;
    eng::Ref<ForgewellFramework::CharacterVisualByInput> woldkeepOnTheTreadmill;
    bool hasEnergy = false;
    bool isShearingSheep = false;

    /// Held `energyCurrency` in the energy holder (0 without one).
    int EnergyCount() const;
    /// Stores `level` for this machine, applies its animation speed and prices the next level
    /// at the speed pad (or hides the pad when there is none).
    void SetMachineSpeedForLevel(int level);
    /// Throws the current sheep out; called by the pull animation's closing event.
    void ExpelSheep();
    /// The next speed level was bought: raise the level by one and announce it.
    void MachineUpgradeBought();

    Utils::PersistencyType GetPersistencyType() override { return Utils::PersistencyType::ScenePersistent; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    Upgrades::InstanceUpgrade* SpeedUpgrade() const;
    void ApplySpeedLevel(int level, bool keepPartPayment);
    void OnSheepEnterTrigger(eng::Collider& other);
    void OnPlayerEnterTreadmill(eng::Collider& other);
    void OnPlayerExitTreadmill(eng::Collider& other);
    void OnEnergyChanged(ForgewellFramework::ResourceHolder* holder);
    void StartShearing(Sheep& sheep);
    void SetBeltSpeed(float speed);
    bool IsWaiting(const Sheep& sheep) const;

    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedSheepTrigger_;
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribedPlayerTrigger_;
    eng::Ref<ForgewellFramework::ResourceHolder> subscribedEnergyHolder_;
    eng::Ref<ForgewellFramework::Buyable> subscribedBuyable_;
};

}  // namespace Tarnwick::Woldkeep
