/*
 * Steers a path agent towards the target named by the character's TargetHolder. OnAwake finds both
 * components and sets the agent's speeds; each physics step then reads the target afresh, so a
 * moving or replaced target is followed without any notice to the brain.
 */
#include "characters/target_follower_brain.h"

#include "characters/character_control.h"
#include "characters/character_movement.h"
#include "characters/character_variation.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/body.h"
#include "engine/platform/log.h"
#include "resources/target_holder.h"

namespace Tarnwick::ForgewellFramework {

eng::SceneObject* TargetFollowerBrain::target() const {
    const TargetHolder* holder = targetHolder.get();
    return holder ? holder->Target() : nullptr;
}

void TargetFollowerBrain::SetTarget(eng::SceneObject* value) {
    // The target is stored in the holder, not here, so a change made through either is seen by the
    // next physics step.
    if (TargetHolder* holder = targetHolder.get()) holder->SetTarget(value);
}

void TargetFollowerBrain::OnAwake(CharacterControl* owner) {
    characterControl = owner;
    if (owner == nullptr) return;
    eng::SceneObject& object = owner->scene_object();
    agent = object.get_component<eng::nav::PathAgent>();
    targetHolder = object.get_component<TargetHolder>();
    if (!agent) eng::log::error("[TargetFollowerBrain] " + object.name() + " has no PathAgent: it cannot walk");
    if (!targetHolder) eng::log::error("[TargetFollowerBrain] " + object.name() + " has no TargetHolder: it has nothing to follow");
    // The agent moves the body; bodies here sweep in short sub-steps and have no interpolation setting.
    if (auto* body = object.get_component<eng::Body>()) body->set_kinematic(true);

    // Read at the owner's level; without variation data the agent gets whatever `movementSpeed`
    // already holds, 0 by default.
    if (CharacterVariation* copy = owner->Data()) movementSpeed = copy->movementSpeedUpgrade.GetCurrentValue<float>(owner);
    if (eng::nav::PathAgent* a = agent.get()) {
        a->set_speed(movementSpeed);
        a->set_angular_speed(angularSpeed);
    }
}

void TargetFollowerBrain::PhysicsTick() {
    eng::nav::PathAgent* a = agent.get();
    // A disabled agent gets no new destination.
    if (a == nullptr || !a->is_active_and_enabled()) return;
    const eng::SceneObject* goal = target();
    // Without a target, the agent's own position replaces the old destination; otherwise it would
    // keep walking to the last one.
    a->set_destination(goal ? goal->transform().position() : a->transform().position());
}

}  // namespace Tarnwick::ForgewellFramework

WK_ASSET(Tarnwick::ForgewellFramework::TargetFollowerBrain, "Tarnwick.ForgewellFramework.TargetFollowerBrain") {
    f.field("angularSpeed", &Tarnwick::ForgewellFramework::TargetFollowerBrain::angularSpeed);
}
