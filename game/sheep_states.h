#pragma once
/// The four behaviour states of a sheep. Each is owned by its sheep for the sheep's whole life.
#include "game/sheep.h"

namespace Tarnwick::Woldkeep {

/// Walks to random points around the sheep, pausing between trips; flees once a herding
/// character is remembered. Restores the agent's speed and acceleration on exit.
class Sheep::WanderingState : public Sheep::State {
public:
    using State::State;
    float lastWanderingTime = 0;
    float nextWanderingTime = 0;
    float backupMoveSpeed = 0;
    float backupAcceleration = 0;
    void Entry() override;
    void PhysicsTick() override;
    void Exit() override;
};

/// Runs away from the remembered herding character, bent towards `target`, recomputing the
/// destination at most once per `calculationCooldown`; wanders again once none is remembered.
class Sheep::FleeingState : public Sheep::State {
public:
    using State::State;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<eng::SceneObject> sheepTransform;
    float lastCalculationTime = 0;
    void Entry() override;
    void PhysicsTick() override;
};

/// Holds the agent at speed 0 so that the spline follower carries the sheep; ignores herders.
class Sheep::QueueState : public Sheep::State {
public:
    using State::State;
    float backupMoveSpeed = 0;
    void Entry() override;
    void Exit() override;
};

/// Takes the path agent off the sheep (disabled) while something else moves it.
class Sheep::NavMeshFreeState : public Sheep::State {
public:
    using State::State;
    void Entry() override;
    void Exit() override;
};

}  // namespace Tarnwick::Woldkeep
