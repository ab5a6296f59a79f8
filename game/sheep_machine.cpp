/*
 * Runs a machine that shears one sheep at a time on energy charged by a treadmill. A sheep
 * entering the trigger is taken in at once if the place is free and there is energy; otherwise it
 * waits in nextSheep until on_frame takes it. StartShearing fills currentSheep, and ExpelSheep
 * empties it again. Stepping on the treadmill runs the energy generator; while that is off,
 * on_frame drains the holder, whose change event switches the animator on and off. Separately,
 * buying on the pad raises the speed level, which sets the animator's speed and the pad's next
 * price.
 */
#include "game/sheep_machine.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "characters/character_visual_by_input.h"
#include "economy/buyable.h"
#include "economy/currency.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/material.h"
#include "engine/time/clock.h"
#include "engine/tween/tween.h"
#include "foundation/tarn_extensions.h"
#include "game/sheep.h"
#include "input/joystick_input_manager_new_input_system.h"
#include "input/joystick_movement_input_strategy.h"
#include "resources/converter.h"
#include "resources/converter_variation.h"
#include "resources/resource_holder.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/instance_upgrade.h"
#include "upgrades/visual_upgrader.h"

namespace Tarnwick::Woldkeep {

// Without a holder the count is 0, so the machine takes in no sheep.
int SheepMachine::EnergyCount() const {
    const ForgewellFramework::ResourceHolder* holder = energyHolder.get();
    return holder ? holder->CurrentResources().GetResourceCount(energyCurrency) : 0;
}

// The upgrade is a member of the converter's variation data, so the pointer is borrowed and is
// null when the converter or its data is missing. The level is read and set with this machine as
// the key.
Upgrades::InstanceUpgrade* SheepMachine::SpeedUpgrade() const {
    ForgewellFramework::Converter* converter = woolConverter.get();
    ForgewellFramework::ConverterVariation* data = converter ? converter->Data() : nullptr;
    return data ? &data->ConversionSpeedMultiplier : nullptr;
}

// A missing reference is logged and only switches off its own part; the rest is still set up. A
// levelOwner already set on the converter is left alone.
void SheepMachine::on_create() {
    // The machine owns the speed level its wool converter works at.
    if (ForgewellFramework::Converter* converter = woolConverter.get(); converter && !converter->levelOwner)
        converter->levelOwner = eng::Ref<eng::Component>(this);
    if (ForgewellFramework::TriggerEventSender* t = sheepTrigger.get()) {
        t->OnEnter.add(this, &SheepMachine::OnSheepEnterTrigger);
        // The subscribed copies let on_destroy remove the handlers from the objects they were
        // added to, even if the authored fields change later.
        subscribedSheepTrigger_ = sheepTrigger;
    } else {
        eng::log::error("[SheepMachine] " + name() + ": no sheepTrigger set; no sheep can enter");
    }
    if (ForgewellFramework::TriggerEventSender* t = playerTrigger.get()) {
        t->OnEnter.add(this, &SheepMachine::OnPlayerEnterTreadmill);
        t->OnExit.add(this, &SheepMachine::OnPlayerExitTreadmill);
        subscribedPlayerTrigger_ = playerTrigger;
    } else {
        eng::log::error("[SheepMachine] " + name() + ": no playerTrigger set; the machine cannot be charged");
    }
    if (ForgewellFramework::ResourceHolder* h = energyHolder.get()) {
        h->OnCurrentResourcesChanged.add(this, &SheepMachine::OnEnergyChanged);
        subscribedEnergyHolder_ = energyHolder;
    } else {
        eng::log::error("[SheepMachine] " + name() + ": no energyHolder set; the machine never has energy");
    }
    SetBeltSpeed(0);
    if (ForgewellFramework::Buyable* pad = machineUpgradeBuyable.get()) {
        pad->OnBought.add(this, &SheepMachine::MachineUpgradeBought);
        subscribedBuyable_ = pad;
        // The price of level 1, the same one ApplySpeedLevel asks for at level 0; on_start then
        // sets the cost that fits the actual level.
        if (Upgrades::InstanceUpgrade* speed = SpeedUpgrade()) pad->SetDefaultCost(speed->GetCost(1));
    } else {
        eng::log::warning("[SheepMachine] " + name() + ": no machineUpgradeBuyable set; its speed cannot be bought");
    }
}

void SheepMachine::on_start() {
    // Only this call keeps a part payment; later level changes ask the full price.
    if (Upgrades::InstanceUpgrade* speed = SpeedUpgrade())
        ApplySpeedLevel(speed->GetCurrentLevel(this), true);
    else
        eng::log::error("[SheepMachine] " + name() + ": no woolConverter with a variation; the speed level is not applied");
}

void SheepMachine::on_destroy() {
    if (ForgewellFramework::TriggerEventSender* t = subscribedSheepTrigger_.get())
        t->OnEnter.remove(this, &SheepMachine::OnSheepEnterTrigger);
    if (ForgewellFramework::TriggerEventSender* t = subscribedPlayerTrigger_.get()) {
        t->OnEnter.remove(this, &SheepMachine::OnPlayerEnterTreadmill);
        t->OnExit.remove(this, &SheepMachine::OnPlayerExitTreadmill);
    }
    if (ForgewellFramework::ResourceHolder* h = subscribedEnergyHolder_.get())
        h->OnCurrentResourcesChanged.remove(this, &SheepMachine::OnEnergyChanged);
    if (ForgewellFramework::Buyable* pad = subscribedBuyable_.get())
        pad->OnBought.remove(this, &SheepMachine::MachineUpgradeBought);
    subscribedSheepTrigger_.reset();
    subscribedBuyable_.reset();
    subscribedPlayerTrigger_.reset();
    subscribedEnergyHolder_.reset();
}

// The level is stored before the look is updated, so UpdateVisual comes after it.
void SheepMachine::SetMachineSpeedForLevel(int level) {
    ApplySpeedLevel(level, false);
    // The machine's look follows its speed level (its converter's visual upgrade).
    if (ForgewellFramework::Converter* converter = woolConverter.get())
        if (auto* look = converter->get_component<ForgewellFramework::VisualUpgrader>()) look->UpdateVisual();
}

// At start a pad partly paid for the next level keeps what is left to pay, so coins paid before
// a restart are not lost.
void SheepMachine::ApplySpeedLevel(int level, bool keepPartPayment) {
    Upgrades::InstanceUpgrade* speed = SpeedUpgrade();
    if (!speed) return;
    speed->SetCurrentLevel(this, level);
    if (eng::anim::Animator* a = animator.get()) a->set_speed(speed->GetCurrentOther<float>(this, "Multiplier"));
    ForgewellFramework::Buyable* pad = machineUpgradeBuyable.get();
    if (pad == nullptr) return;
    // The pad sells the level after the current one. With a MaxLevel of 5, level 4 still puts the
    // price of level 5 on it, while level 5 would need a level 6 and hides the pad instead.
    if (level + 1 > speed->MaxLevel()) {
        pad->scene_object().set_active(false);
        return;
    }
    const int price = speed->GetCost(level + 1);
    const int left = pad->CurrentCost();
    // With a price of 100, a pad showing 40 left keeps 40. One showing 0, or 100 and more, holds
    // no usable part payment and gets the full 100.
    if (keepPartPayment && left > 0 && left < price) {
        pad->SetCost(left);
        return;
    }
    pad->SetCost(price);
}

void SheepMachine::MachineUpgradeBought() {
    Upgrades::InstanceUpgrade* speed = SpeedUpgrade();
    if (!speed) return;
    // The pad sells one level at a time. The new level is applied before the two events are
    // raised, so listeners already read the new level and price.
    const int level = speed->GetCurrentLevel(this) + 1;
    SetMachineSpeedForLevel(level);
    OnMachineUpgraded.raise(level);
    OnAnyMachineUpgraded.raise(level);
}

void SheepMachine::SetBeltSpeed(float speed) {
    if (eng::render::Material* m = treadmillMaterial.get()) m->set_float(kBeltSpeedProperty, speed);
}

// Treadmill.

void SheepMachine::OnPlayerEnterTreadmill(eng::Collider& other) {
    // The visual is looked up on the first entry and kept for later ones and for the exit. The
    // collider may sit above or below the component in the hierarchy, so the object itself, its
    // parents and then its children are searched.
    if (!woldkeepOnTheTreadmill) {
        eng::SceneObject& obj = other.scene_object();
        auto* visual = obj.get_component<ForgewellFramework::CharacterVisualByInput>();
        if (!visual) visual = obj.get_component_in_parent<ForgewellFramework::CharacterVisualByInput>();
        if (!visual) visual = obj.get_component_in_children<ForgewellFramework::CharacterVisualByInput>();
        woldkeepOnTheTreadmill = eng::Ref<ForgewellFramework::CharacterVisualByInput>(visual);
    }
    if (ForgewellFramework::CharacterVisualByInput* visual = woldkeepOnTheTreadmill.get()) {
        // On the treadmill the character faces the way the trigger volume does, or the machine
        // itself if there is none.
        const eng::Transform& volume = playerTrigger ? playerTrigger->transform() : transform();
        visual->SetOnTheTreadmill(true, volume.rotation());
    }
    if (ForgewellFramework::Converter* g = energyGenerator.get()) g->SetActive(true);
    // While the generator is active on_frame leaves this timer alone, so after stepping off a full
    // second passes before the first energy is lost.
    energyDecayTimer = 0;
    SetBeltSpeed(treadmillSpeed);
    OnMachineStartCharging.raise();
}

void SheepMachine::OnPlayerExitTreadmill(eng::Collider& /*other*/) {
    // An inactive generator is also what lets on_frame start draining energy.
    if (ForgewellFramework::Converter* g = energyGenerator.get()) g->SetActive(false);
    if (ForgewellFramework::CharacterVisualByInput* visual = woldkeepOnTheTreadmill.get()) {
        glm::vec2 input(0.0f);
        if (const Inputs::JoystickMovementInputStrategy* j = Inputs::JoystickInputManagerNewInputSystem::Joystick())
            input = j->NormalizedDeltaVector2();
        // Without input he keeps facing where he faces now.
        const glm::quat facing = glm::length(input) > 0.0f ? eng::rotation::look(glm::vec3(input.x, 0.0f, input.y))
                                                            : visual->transform().rotation();
        visual->SetOnTheTreadmill(false, facing);
    }
    SetBeltSpeed(0);
    OnMachineStopCharging.raise();
}

// Energy.

void SheepMachine::OnEnergyChanged(ForgewellFramework::ResourceHolder* /*holder*/) {
    const int energy = EnergyCount();
    if (energy > 0 && !hasEnergy) {
        hasEnergy = true;
        if (eng::anim::Animator* a = animator.get()) a->set_bool("TurnedOn", true);
    }
    if (energy == 0 && hasEnergy) {
        // Raised before hasEnergy is cleared, so listeners still see it as true.
        OnMachineTurnedOff.raise();
        hasEnergy = false;
        if (eng::anim::Animator* a = animator.get()) a->set_bool("TurnedOn", false);
    }
}

void SheepMachine::on_frame() {
    // The front entry is dereferenced below without a null check, so lost sheep have to leave the
    // list first.
    TarnIListExtensions::Sanitize(nextSheep);
    // Serves the waiting sheep in order of arrival, at most one a frame, once the last one is out
    // or energy has come back.
    if (!currentSheep && !nextSheep.empty() && EnergyCount() > 0) {
        Sheep* first = nextSheep.front().get();
        nextSheep.erase(nextSheep.begin());
        StartShearing(*first);
    }
    const ForgewellFramework::Converter* generator = energyGenerator.get();
    // Everything below is decay. Work that must also run while the treadmill is in use belongs
    // above this line.
    if (generator && generator->IsActive()) return;
    energyDecayTimer += eng::time::delta_time();
    // Energy goes in steps, not a little each frame. The timer restarts from 0, so with frames of
    // 0.3 s a step comes after 1.2 s.
    if (energyDecayTimer >= 1.0f) {
        if (ForgewellFramework::ResourceHolder* h = energyHolder.get())
            h->RemoveResources(ForgewellFramework::ResourcePack::Of(energyCurrency, energyDecayPerSecond), true);
        energyDecayTimer = 0;
    }
}

// Sheep.

bool SheepMachine::IsWaiting(const Sheep& sheep) const {
    return std::any_of(nextSheep.begin(), nextSheep.end(), [&](const eng::Ref<Sheep>& s) { return s.get() == &sheep; });
}

void SheepMachine::OnSheepEnterTrigger(eng::Collider& other) {
    Sheep* sheep = other.scene_object().get_component<Sheep>();
    if (!sheep) return;
    // Done before the sheep is placed or queued, so that its path agent no longer moves it while
    // the machine has it.
    sheep->EnterNavMeshFreeState();
    if (!currentSheep && EnergyCount() > 0) {
        StartShearing(*sheep);
    } else if (currentSheep.get() != sheep && !IsWaiting(*sheep)) {
        nextSheep.emplace_back(sheep);
    }
}

// Callers check that the place is free and that there is energy; this method does not.
// OnSheepEnteredMachine is raised first, while the sheep is still where it stood and currentSheep
// is not yet set.
void SheepMachine::StartShearing(Sheep& sheep) {
    OnSheepEnteredMachine.raise(&sheep);
    if (eng::anim::Animator* a = animator.get()) a->set_trigger("PullSheep");
    currentSheep = eng::Ref<Sheep>(&sheep);
    if (const eng::SceneObject* p = sheepShearingPosition.get()) sheep.transform().set_position(p->transform().position());
    OnMachineSuckSheep.raise();
    // The flag stays true from one sheep to the next, so three sheep in a row raise
    // OnMachineBeganWorking once, at the first, and OnMachineIdle once, after the third.
    if (!isShearingSheep) {
        isShearingSheep = true;
        OnMachineBeganWorking.raise();
    }
}

void SheepMachine::ExpelSheep() {
    Sheep* sheep = currentSheep.get();
    if (!sheep) {
        eng::log::warning("[SheepMachine] " + name() + ": ExpelSheep called with no sheep inside");
        return;
    }
    if (const eng::SceneObject* p = sheepOutputPosition.get()) sheep->transform().set_position(p->transform().position());
    const glm::vec3 centre = sheepLandingPosition ? sheepLandingPosition->transform().position() : transform().position();
    const glm::vec2 spread = eng::random::inside_unit_circle();
    // Lands within 1 unit of the centre on the ground plane: a centre of (10, 0, 5) and a spread
    // of (0.5, -0.5) give (10.5, 0, 4.5). The centre is the machine's own position if no landing
    // position is set.
    const glm::vec3 landing = centre + glm::vec3(spread.x, 0.0f, spread.y);
    // The callback holds a reference and checks it on landing, because the sheep may be gone
    // before the jump ends.
    eng::Ref<Sheep> flying(sheep);
    eng::tween::Tween jump = eng::tween::jump(sheep->scene_object(), landing, sheepFlyHeight, sheepFlyTime);
    // A curve without keys leaves the tween's own ease in place.
    if (!sheepFlyEasing.keys.empty()) jump.set_ease(sheepFlyEasing);
    jump.on_complete([flying] {
        // Wandering resumes only on landing, so the path agent and the jump do not both move the
        // sheep.
        if (Sheep* s = flying.get()) s->ExitNavMeshFreeState();
    });
    // The place is freed before the events and without waiting for the jump, so the next sheep can
    // be taken in while this one is still in the air.
    currentSheep.reset();
    OnMachineExpelSheep.raise();
    expelSheepEvent.invoke();
    if (nextSheep.empty()) {
        OnMachineIdle.raise();
        isShearingSheep = false;
    }
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::SheepMachine, "Tarnwick.Woldkeep.SheepMachine") {
    using Tarnwick::Woldkeep::SheepMachine;
    f.field("energyCurrency", &SheepMachine::energyCurrency);
    f.field("energyDecayPerSecond", &SheepMachine::energyDecayPerSecond);
    f.field("treadmillSpeed", &SheepMachine::treadmillSpeed);
    f.field("sheepFlyHeight", &SheepMachine::sheepFlyHeight);
    f.field("sheepFlyTime", &SheepMachine::sheepFlyTime);
    f.field("sheepFlyEasing", &SheepMachine::sheepFlyEasing);
    f.field("expelSheepEvent", &SheepMachine::expelSheepEvent);
    f.field("animator", &SheepMachine::animator);
    f.field("sheepOutputPosition", &SheepMachine::sheepOutputPosition);
    f.field("sheepLandingPosition", &SheepMachine::sheepLandingPosition);
    f.field("sheepShearingPosition", &SheepMachine::sheepShearingPosition);
    f.field("sheepTrigger", &SheepMachine::sheepTrigger);
    f.field("playerTrigger", &SheepMachine::playerTrigger);
    f.field("woolConverter", &SheepMachine::woolConverter);
    f.field("energyGenerator", &SheepMachine::energyGenerator);
    f.field("energyHolder", &SheepMachine::energyHolder);
    f.field("treadmillMaterial", &SheepMachine::treadmillMaterial);
    f.field("machineUpgradeBuyable", &SheepMachine::machineUpgradeBuyable);
}
// The class does not call ExpelSheep itself: a sheep stays inside, and those behind it wait, until
// the call comes from outside.
WK_EXPOSE(Tarnwick::Woldkeep::SheepMachine, ExpelSheep);
